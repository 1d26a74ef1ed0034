#pragma once
// Whether every component is a number and not infinite: the test at every boundary that takes
// a position, direction or rotation from outside (a NaN that got in spreads through the world).
#include <cmath>

#include "platform/math/MathTypes.h"

namespace Platform {

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Vector4 v) { return Finite(Vector3(v)) && std::isfinite(v.w); }
inline bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

} // namespace Platform
