#pragma once
// The engine's randomness: one process-wide generator (xoshiro128**), seeded with a fixed value
// at start so a headless session repeats exactly; InitState reseeds it. Main thread only.
#include <cstdint>

#include "platform/math/MathTypes.h"

namespace Platform {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Uniform in [min, max] (either order).
    static float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform over the disc of radius 1.
    static Vector2 InsideUnitCircle();
    // Uniform over the ball of radius 1.
    static Vector3 InsideUnitSphere();

    static constexpr std::uint32_t DefaultSeed = 0x4B657374u;

private:
    static std::uint32_t Next();
};

} // namespace Platform
