/*
 * Computes points on the half circle that the band follows round the rope point.
 */
#include "game/launch/RopePointBehavior.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace Kestova {

Platform::Vector3 RopePointBehavior::GetArcPoint(Platform::Vector3 origin, Platform::Quaternion rotation,
                                                 float arcRadius, float t)
{
    const float a = Platform::Mathf::PI * t;
    const Platform::Vector3 forward = rotation * Platform::Vector3(0.0f, 0.0f, 1.0f);
    // At t = 0.5 this is one unit backwards, which cancels the forward offset, so the arc passes
    // through the origin itself.
    const Platform::Vector3 around = rotation * Platform::Vector3(-std::cos(a), 0.0f, -std::sin(a));
    return origin + forward * arcRadius + around * arcRadius;
}

} // namespace Kestova
