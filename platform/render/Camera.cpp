/*
 * Converts points between world, viewport and screen space, and keeps the process-wide list of
 * enabled cameras. A world point is moved into the camera's rotated frame, divided by the view's
 * half extents at its depth, then scaled to pixels; rays run these steps backwards. Enabling,
 * disabling and destruction edit the list that the static lookups read.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/CullingGroup.h"

namespace Platform {

namespace {

std::vector<Camera*>& Enabled()
{
    static std::vector<Camera*> list;
    return list;
}

void Forget(Camera* camera)
{
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

// Half the view's height at one unit of depth.
float HalfHeightPerDepth(float fieldOfViewDegrees)
{
    return std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
}

} // namespace

Camera::~Camera()
{
    Forget(this);
    // Groups hold raw camera pointers, so they are cleared here before the next pass could read a
    // destroyed camera.
    CullingGroup::ForgetCamera(this);
}

std::span<Camera* const> Camera::allCameras()
{
    // The span views the live list, so enabling or disabling a camera while iterating can
    // invalidate it.
    return Enabled();
}

Camera* Camera::main()
{
    for (Camera* camera : Enabled())
        if (camera->isActiveAndEnabled() && camera->gameObject().tag() == MainCameraTag)
            return camera;
    return nullptr;
}

void Camera::OnEnable()
{
    // Removing first prevents duplicates; a re-enabled camera moves to the end, behind the others
    // in main()'s search.
    Forget(this);
    Enabled().push_back(this);
}

void Camera::OnDisable()
{
    Forget(this);
}

float Camera::aspect() const
{
    const int w = Screen::width();
    const int h = Screen::height();
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    // A point on the camera's own plane has no projection; keep the direction, not a division by 0.
    constexpr float MinDepth = 1e-7f;
    float depth = local.z;
    if (std::fabs(depth) < MinDepth)
        depth = std::signbit(depth) ? -MinDepth : MinDepth;
    // With a 90 degree field of view, local point (0, 5, 10) has half height 10 and maps to y =
    // 0.75. Behind the camera depth is negative, so x and y mirror.
    const float halfHeight = HalfHeightPerDepth(fieldOfView) * depth;
    const float halfWidth = halfHeight * aspect();
    return Vector3(0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z);
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
    const float halfHeight = HalfHeightPerDepth(fieldOfView);
    // z is exactly 1, so scaling by the near distance reaches the near plane at any viewport
    // position; normalising must come afterwards.
    const Vector3 localDirection((viewport.x * 2.0f - 1.0f) * halfHeight * aspect(), (viewport.y * 2.0f - 1.0f) * halfHeight, 1.0f);
    const Transform& t = transform();
    // Starts on the near plane, where the rendered image begins.
    const Vector3 origin = t.position() + t.rotation() * (localDirection * nearClipPlane);
    return Ray{origin, glm::normalize(t.rotation() * localDirection)};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const
{
    const int w = Screen::width();
    const int h = Screen::height();
    const Vector3 viewport(w > 0 ? screen.x / static_cast<float>(w) : 0.5f, h > 0 ? screen.y / static_cast<float>(h) : 0.5f, 0.0f);
    return ViewportPointToRay(viewport);
}

} // namespace Platform
