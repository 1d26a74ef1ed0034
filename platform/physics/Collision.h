#pragma once
// What a collision notification carries. Seen from the receiving side: `collider` is the other
// collider, normals point from the other collider towards this one.
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};     // towards thisCollider
    float separation = 0.0f;  // m; negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other one
    Rigidbody* rigidbody = nullptr;   // the other one's body, or nullptr for a static collider
    Collider* thisCollider = nullptr;
    Vector3 relativeVelocity{0.0f};   // m/s: velocity of this side minus the other's, at the first contact
    Vector3 impulse{0.0f};            // N s: total impulse applied to this side in the step
    std::vector<ContactPoint> contacts;
};

} // namespace Platform
