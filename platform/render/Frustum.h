#pragma once
// A camera's view volume as six inward-facing planes in world space (dot(n, p) + d >= 0 inside).
// Conservative tests: a box near a corner may pass though outside, as engines cull.
#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Camera;

struct Frustum {
    Vector4 planes[6]; // left, right, bottom, top, near, far: xyz normal, w distance

    static Frustum FromCamera(const Camera& camera);
    // The same from the camera's settings and world pose, taken earlier.
    static Frustum FromView(float fieldOfView, float aspect, float nearClip, float farClip, Quaternion rotation,
                            Vector3 origin);
    bool Intersects(Vector3 center, float radius) const;
    bool Intersects(const Bounds& box) const;
};

} // namespace Platform
