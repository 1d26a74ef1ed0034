#pragma once
// The ground contact of a wheel collider in the last physics step.
#include "platform/math/MathTypes.h"

namespace Platform {

class Collider;

struct WheelHit {
    Collider* collider = nullptr;  // the ground
    Vector3 point{0.0f};           // contact point on the ground, world space
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector3 forwardDir{0.0f, 0.0f, 1.0f};  // the wheel's rolling direction along the ground
    Vector3 sidewaysDir{1.0f, 0.0f, 0.0f}; // the wheel's right along the ground
    float force = 0.0f;            // N, normal load carried through the contact
    float forwardSlip = 0.0f;      // negative while driving (wheel faster than ground), positive braking
    float sidewaysSlip = 0.0f;     // radians, positive when the contact slides to the wheel's right
};

} // namespace Platform
