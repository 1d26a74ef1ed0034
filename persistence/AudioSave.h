#pragma once
// The player's sound settings: the volume of each audio type, 1 (on) unless the player turned it off.
#include "persistence/ISaveObject.h"

namespace Kestova {

struct AudioSave final : ISaveObject {
    static constexpr const char* SaveTypeName = "Kestova.AudioSave";
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    KESTOVA_SAVE_FIELDS(musicVolume, soundVolume)
};

} // namespace Kestova
