#include "platform/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Platform {

Frustum Frustum::FromCamera(const Camera& camera)
{
    const Transform& t = camera.transform();
    return FromView(camera.fieldOfView, camera.aspect(), camera.nearClipPlane, camera.farClipPlane, t.rotation(), t.position());
}

Frustum Frustum::FromView(float fieldOfView, float aspect, float nearClip, float farClip, Quaternion rotation, Vector3 origin)
{
    // In the camera's own space (looking along +Z) the side planes pass through the origin.
    const float ty = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tx = ty * aspect;
    const Vector3 local[6] = {
        glm::normalize(Vector3(1.0f, 0.0f, tx)),  // left: x >= -tx z
        glm::normalize(Vector3(-1.0f, 0.0f, tx)), // right: x <= tx z
        glm::normalize(Vector3(0.0f, 1.0f, ty)),  // bottom
        glm::normalize(Vector3(0.0f, -1.0f, ty)), // top
        Vector3(0.0f, 0.0f, 1.0f),                // near: z >= near
        Vector3(0.0f, 0.0f, -1.0f),               // far: z <= far
    };
    const float localD[6] = {0.0f, 0.0f, 0.0f, 0.0f, -nearClip, farClip};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n = rotation * local[i];
        f.planes[i] = Vector4(n, localD[i] - glm::dot(n, origin));
    }
    return f;
}

bool Frustum::Intersects(Vector3 center, float radius) const
{
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), center) + p.w < -radius)
            return false;
    return true;
}

bool Frustum::Intersects(const Bounds& box) const
{
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        // The box's reach towards the plane's inside.
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + p.w < -reach)
            return false;
    }
    return true;
}

} // namespace Platform
