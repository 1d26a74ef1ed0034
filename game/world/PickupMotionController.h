#pragma once
// The idle turn and bob every pickup shares, computed once per frame however many pickups read it.
#include <cstdint>

#include "platform/math/MathTypes.h"

namespace Kestova {

class PickupMotionController {
public:
    static constexpr float RotationSpeed = 120.0f; // degrees per second
    static constexpr float BobHeight = 0.1f;       // m
    static constexpr float BobSpeed = 2.0f;        // radians per second

    static Platform::Quaternion Rotation();
    static float BobOffset();

private:
    static void Refresh();
    static inline std::int64_t cachedFrame = -1;
    static inline Platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    static inline float bobOffset = 0.0f;
};

} // namespace Kestova
