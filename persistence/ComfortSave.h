#pragma once
// The player's comfort and accessibility settings (docs/settings.md). Stored under its own key,
// "comfort_settings", in the default save file with the other settings.
#include <cstdint>

#include "persistence/ISaveObject.h"

namespace Kestova {

struct ComfortSave final : ISaveObject {
    static constexpr const char* SaveTypeName = "Kestova.ComfortSave";
    static constexpr const char* Key = "comfort_settings";
    bool cameraShake = true;
    bool speedLines = true;
    bool reducedMotion = false;
    bool colourSafePalette = false;
    std::int32_t frameRateCap = 60; // 30, 60, 120, or -1 for the device's own rate
    KESTOVA_SAVE_FIELDS(cameraShake, speedLines, reducedMotion, colourSafePalette, frameRateCap)
};

} // namespace Kestova
