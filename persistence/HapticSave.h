#pragma once
// The player's haptics settings: on or off, and how strong custom vibrations are (0..1).
#include "persistence/ISaveObject.h"

namespace Kestova {

struct HapticSave final : ISaveObject {
    static constexpr const char* SaveTypeName = "Kestova.HapticSave";
    bool isEnabled = true;
    float strength = 1.0f;
    KESTOVA_SAVE_FIELDS(isEnabled, strength)
};

} // namespace Kestova
