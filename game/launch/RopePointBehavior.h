#pragma once
// Where the slingshot band grips the player's vehicle: the band wraps a half circle of this
// radius centred `radius` ahead of the point.
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class RopePointBehavior : public Platform::Behaviour {
public:
    float radius = 0.6f; // m
    int arcSegments = 10;

    // From the point's left side (t = 0) through the point itself (t = 0.5) to its right side (t = 1).
    static Platform::Vector3 GetArcPoint(Platform::Vector3 origin, Platform::Quaternion rotation, float arcRadius,
                                         float t);
};

} // namespace Kestova
