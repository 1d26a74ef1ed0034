/*
 * Checks a box collider's centre and size and builds the matching Bullet shape. A refused value is
 * logged and the old one stays; an accepted one is stored before ShapeChanged is called. Scale is
 * not stored here but passed in when a shape or volume is asked for.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Finite.h"

namespace Platform {

void BoxCollider::SetCenter(Vector3 value)
{
    if (!Finite(value)) {
        Debug::LogError(fmt::format("[Physics]: BoxCollider center must be finite on '{}'; it stays as it was.", gameObject().GetName()));
        return;
    }
    centerValue = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value)
{
    // NaN would slip through the <= comparisons, so Finite is needed as well.
    if (!Finite(value) || value.x <= 0.0f || value.y <= 0.0f || value.z <= 0.0f) {
        Debug::LogError(fmt::format("[Physics]: BoxCollider size must be positive, got ({}, {}, {}) on '{}'; it stays as it was.", value.x, value.y,
                                    value.z, gameObject().GetName()));
        return;
    }
    sizeValue = value;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale, std::string& error) const
{
    // Bullet takes half sizes: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2). A zero or
    // negative scale on one axis is refused below.
    const Vector3 half = sizeValue * scale * 0.5f;
    if (!Finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
        error = "the box has no volume (zero size or scale)";
        return nullptr;
    }
    return std::make_shared<btBoxShape>(btVector3(half.x, half.y, half.z));
}

float BoxCollider::Volume(Vector3 scale) const
{
    const Vector3 s = sizeValue * scale;
    return s.x * s.y * s.z;
}

} // namespace Platform
