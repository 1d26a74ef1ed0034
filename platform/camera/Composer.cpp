#include "platform/camera/Composer.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/camera/Damper.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"

namespace Platform {

namespace {

// A roll-free view: yaw about world up, then pitch (positive looks down), degrees.
struct View {
    float yaw = 0.0f, pitch = 0.0f;
    Quaternion Rotation() const { return QuaternionMath::Euler(pitch, yaw, 0.0f); }
};

struct Zone {
    float left, top, right, bottom; // screen fractions, top < bottom
    Vector2 Clamp(Vector2 p) const { return {std::clamp(p.x, left, right), std::clamp(p.y, top, bottom)}; }
    bool Contains(Vector2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

struct Lens {
    float tanH, tanV; // tangents of the half field of view
};

View ViewOf(Quaternion rotation)
{
    const Vector3 f = rotation * Vector3(0.0f, 0.0f, 1.0f);
    return {glm::degrees(std::atan2(f.x, f.z)), -glm::degrees(std::asin(Mathf::Clamp(f.y, -1.0f, 1.0f)))};
}

// Where the unit direction appears on screen; false when it is not in front of the view.
bool ScreenPoint(const View& view, Vector3 direction, const Lens& lens, Vector2& out)
{
    const Vector3 local = QuaternionMath::Inverse(view.Rotation()) * direction;
    if (local.z < 1e-4f)
        return false;
    out = {0.5f + 0.5f * local.x / (local.z * lens.tanH), 0.5f - 0.5f * local.y / (local.z * lens.tanV)};
    return true;
}

// The roll-free view that shows the unit direction exactly at the screen point: pitch first
// brings the point's ray to the direction's height, then yaw turns it onto the direction.
View Solve(Vector2 screen, Vector3 direction, const Lens& lens, const View& fallback)
{
    const Vector3 ray = VectorMath::Normalize(
        Vector3((2.0f * screen.x - 1.0f) * lens.tanH, (1.0f - 2.0f * screen.y) * lens.tanV, 1.0f));
    const float r = std::sqrt(ray.y * ray.y + ray.z * ray.z);
    const float phi = std::atan2(ray.z, ray.y);
    const float pitch = std::acos(Mathf::Clamp(direction.y / r, -1.0f, 1.0f)) - phi;
    const float pitchedZ = ray.y * std::sin(pitch) + ray.z * std::cos(pitch);
    View view = fallback;
    view.pitch = Mathf::Clamp(glm::degrees(pitch), -89.0f, 89.0f);
    if (direction.x * direction.x + direction.z * direction.z > 1e-10f)
        view.yaw = glm::degrees(std::atan2(direction.x, direction.z) - std::atan2(ray.x, pitchedZ));
    return view;
}

Zone Centred(float x, float y, float width, float height)
{
    return {x - width * 0.5f, y - height * 0.5f, x + width * 0.5f, y + height * 0.5f};
}

} // namespace

void Composer::MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime)
{
    const Transform* target = vcam.LookAt();
    if (!target)
        return;
    trackedPoint = target->position() + target->rotation() * trackedObjectOffset;
    const Vector3 toTarget = trackedPoint - state.position;
    const float distance = VectorMath::Magnitude(toTarget);
    if (distance < 1e-4f)
        return;
    const Vector3 direction = toTarget / distance;

    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
    Lens lens;
    lens.tanV = std::tan(glm::radians(Mathf::Clamp(state.lens.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    lens.tanH = lens.tanV * aspect;

    const Zone dead = Centred(screenX, screenY, deadZoneWidth, deadZoneHeight);
    const float softW = std::max(softZoneWidth, deadZoneWidth), softH = std::max(softZoneHeight, deadZoneHeight);
    Zone soft = Centred(screenX + biasX * (softW - deadZoneWidth), screenY + biasY * (softH - deadZoneHeight), softW, softH);
    // The bias may not push the soft zone off the dead zone.
    soft = {std::min(soft.left, dead.left), std::min(soft.top, dead.top), std::max(soft.right, dead.right),
            std::max(soft.bottom, dead.bottom)};

    const Vector2 centre(screenX, screenY);
    View view = ViewOf(state.rotation);
    Vector2 seen;
    const bool inFront = ScreenPoint(view, direction, lens, seen);

    if (deltaTime < 0.0f) {
        const Vector2 goal = centerOnActivate || !inFront ? centre : dead.Clamp(seen);
        view = Solve(goal, direction, lens, view);
    } else {
        // Into the dead zone, damped per axis; a target behind the view is brought to the centre.
        const View goal = Solve(inFront ? dead.Clamp(seen) : centre, direction, lens, view);
        view.yaw += Damper::Damp(Mathf::DeltaAngle(view.yaw, goal.yaw), horizontalDamping, deltaTime);
        view.pitch += Damper::Damp(goal.pitch - view.pitch, verticalDamping, deltaTime);
        // Never outside the soft zone, whatever the damping.
        if (!ScreenPoint(view, direction, lens, seen))
            view = goal;
        else if (!soft.Contains(seen))
            view = Solve(soft.Clamp(seen), direction, lens, view);
    }
    state.rotation = view.Rotation();
}

} // namespace Platform
