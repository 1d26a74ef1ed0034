/*
 * Turns a centre and a radius into a Bullet sphere. A setter refuses a bad value with a log line
 * and keeps the old one; a good value is stored before ShapeChanged is called. CreateShape and
 * Volume derive the same scaled radius, so the shape and its volume describe one sphere.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

void SphereCollider::SetCenter(Vector3 value)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Debug::LogError(fmt::format("[Physics]: SphereCollider center must be finite on '{}'; it stays as it was.", gameObject().GetName()));
        return;
    }
    centerValue = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError(fmt::format("[Physics]: SphereCollider radius must be positive, got {} on '{}'; it stays {}.", value, gameObject().GetName(),
                                    radiusValue));
        return;
    }
    radiusValue = value;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale, std::string& error) const
{
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    const float r = radiusValue * std::max({scale.x, scale.y, scale.z});
    if (!std::isfinite(r) || r <= 0.0f) {
        error = "the sphere has no volume (zero radius or scale)";
        return nullptr;
    }
    return std::make_shared<btSphereShape>(r);
}

float SphereCollider::Volume(Vector3 scale) const
{
    const float r = radiusValue * std::max({scale.x, scale.y, scale.z});
    // 4/3 pi r^3: a scaled radius of 0.5 gives about 0.52.
    return 4.18879f * r * r * r;
}

} // namespace Platform
