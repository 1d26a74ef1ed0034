#pragma once
#include "game/world/SurfaceType.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

// How a vehicle reacts to one surface kind. A kind without an entry counts as neutral
// (multipliers 1, no dust).
struct SurfaceSettings {
    SurfaceType surfaceType = SurfaceType::Normal;
    float gripMultiplier = 1.0f;       // times the tyre grip
    float resistanceMultiplier = 1.0f; // times the rolling resistance
    float dustAmount = 0.0f;           // 0..1 share of the full dust rate
    Platform::Color dustColor{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Kestova
