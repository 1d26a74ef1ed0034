/*
 * Checks and stores the capsule's measures and turns them into a Bullet shape. Accepted values go
 * through ShapeChanged in the base class, which leads back to CreateShape; rejected ones are
 * logged and change nothing. CreateShape and Volume share Dimensions, so both work from the same
 * scaled size.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// Radius and straight length after scale: the radius follows the larger of the two cross axes.
void Dimensions(float radius, float height, int axis, Vector3 scale, float& r, float& straight)
{
    // For radius 0.5, height 2, axis 1 and scale (1, 2, 3), cross is 3 and r is 1.5. The whole
    // length is 4, which leaves a straight part of 1.
    const float cross = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    r = radius * cross;
    straight = std::max(height * scale[axis] - 2.0f * r, 0.0f);
}

} // namespace

void CapsuleCollider::SetCenter(Vector3 value)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Debug::LogError(fmt::format("[Physics]: CapsuleCollider center must be finite on '{}'; it stays as it was.", gameObject().GetName()));
        return;
    }
    centerValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError(fmt::format("[Physics]: CapsuleCollider radius must be positive, got {} on '{}'; it stays {}.", value, gameObject().GetName(),
                                    radiusValue));
        return;
    }
    radiusValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError(fmt::format("[Physics]: CapsuleCollider height must be positive, got {} on '{}'; it stays {}.", value, gameObject().GetName(),
                                    heightValue));
        return;
    }
    heightValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value)
{
    // The value is later used as an index into the scale vector, so it has to stay within 0 to 2.
    if (value < 0 || value > 2) {
        Debug::LogError(fmt::format("[Physics]: CapsuleCollider direction must be 0, 1 or 2, got {} on '{}'; it stays {}.", value,
                                    gameObject().GetName(), directionValue));
        return;
    }
    directionValue = value;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale, std::string& error) const
{
    float r = 0.0f, straight = 0.0f;
    Dimensions(radiusValue, heightValue, directionValue, scale, r, straight);
    // A zero scale along the axis alone is accepted: the straight part is clamped to 0 and a
    // sphere results. A zero radius is not.
    if (!std::isfinite(r) || r <= 0.0f || !std::isfinite(straight)) {
        error = "the capsule has no volume (zero radius or scale)";
        return nullptr;
    }
    if (straight <= 0.0f)
        return std::make_shared<btSphereShape>(r);
    // Bullet's capsule height excludes the caps, which is why `straight` is passed. Its plain
    // capsule lies along Y, the default case.
    switch (directionValue) {
    case 0: return std::make_shared<btCapsuleShapeX>(r, straight);
    case 2: return std::make_shared<btCapsuleShapeZ>(r, straight);
    default: return std::make_shared<btCapsuleShape>(r, straight);
    }
}

float CapsuleCollider::Volume(Vector3 scale) const
{
    float r = 0.0f, straight = 0.0f;
    Dimensions(radiusValue, heightValue, directionValue, scale, r, straight);
    // A cylinder plus one full sphere made of the two caps, 4.18879 being 4/3 pi. Radius 0.5 with
    // straight 1 gives about 0.785 + 0.524 = 1.309.
    return 3.14159265f * r * r * straight + 4.18879f * r * r * r;
}

} // namespace Platform
