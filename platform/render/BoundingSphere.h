/*
 * Holds a sphere, by default a zero-radius point at the origin.
 */
#pragma once
#include "platform/math/MathTypes.h"

namespace Platform {

struct BoundingSphere {
    Vector3 position{0.0f};
    float radius = 0.0f;
};

} // namespace Platform
