#pragma once
#include "platform/math/MathTypes.h"

namespace Platform {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, nullptr for a static collider
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;          // m along the ray (for a sphere cast: how far the centre travelled)
};

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

} // namespace Platform
