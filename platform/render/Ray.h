#pragma once
// A half-line in world space: origin plus a unit direction.
#include "platform/math/MathTypes.h"

namespace Platform {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f}; // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Platform
