#pragma once
// Frame-rate independent damping of the camera system: the share of a remaining distance to
// cover this frame, where the damp time is the time to leave 1 % of it.
#include "platform/math/MathTypes.h"

namespace Platform::Damper {

// initial * (1 - exp(-ln(100) * deltaTime / dampTime)). The whole of `initial` when the damp
// time or the distance is below 1e-4 (no damping); 0 when deltaTime is below 1e-4.
float Damp(float initial, float dampTime, float deltaTime);
// Per axis, each with its own damp time.
Vector3 Damp(Vector3 initial, Vector3 dampTime, float deltaTime);

} // namespace Platform::Damper
