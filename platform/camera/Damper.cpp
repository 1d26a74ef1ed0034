/*
 * Works out by exponential decay how much of a remaining distance to cover this frame.
 */
#include "platform/camera/Damper.h"

#include <cmath>

namespace Platform::Damper {

namespace {
constexpr float Epsilon = 1e-4f;
constexpr float Ln100 = 4.60517019f; // the damp time leaves 1 % of the distance
} // namespace

float Damp(float initial, float dampTime, float deltaTime)
{
    if (dampTime < Epsilon || std::fabs(initial) < Epsilon)
        return initial;
    if (deltaTime < Epsilon)
        return 0.0f;
    // With initial 10, dampTime 0.5 and deltaTime 0.25 the exponential is 0.1, so 9 is returned
    // and 1 remains.
    return initial * (1.0f - std::exp(-Ln100 * deltaTime / dampTime));
}

Vector3 Damp(Vector3 initial, Vector3 dampTime, float deltaTime)
{
    return {Damp(initial.x, dampTime.x, deltaTime), Damp(initial.y, dampTime.y, deltaTime),
            Damp(initial.z, dampTime.z, deltaTime)};
}

} // namespace Platform::Damper
