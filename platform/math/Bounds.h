#pragma once
// An axis-aligned box in world space: centre and half sizes.
#include <glm/common.hpp>

#include "platform/math/MathTypes.h"

namespace Platform {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f}; // half sizes

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const { return glm::all(glm::lessThanEqual(glm::abs(p - center), extents)); }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

} // namespace Platform
