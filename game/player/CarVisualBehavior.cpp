/*
 * Poses the wheels of a car model and scales its dust, sparks and skid trails. Each wheel works
 * out its root, rest position and radius on first use and keeps them. A pose is either set at once
 * or held, in which case the root moves immediately and the rotations wait for ApplyHeldPoses.
 * Effect strengths are fractions of the emission rates read before the first change to them.
 */
#include "game/player/CarVisualBehavior.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace Kestova {

namespace {
constexpr float DegToRad = 3.14159265358979f / 180.0f;

Platform::Quaternion AxisAngle(float degrees, Platform::Vector3 axis)
{
    return glm::angleAxis(degrees * DegToRad, axis);
}
} // namespace

// Runs once per wheel, and has to run before the root is first moved, since the position found
// here is kept as the rest position. The pose methods ensure this by reaching the root only
// through Root().
void CarVisualBehavior::Wheel::Derive()
{
    if (derived) return;
    derived = true;
    // The root is the parent of the steer transform, or of the spin transform on a wheel that has
    // no steering.
    Platform::Transform* handle = steer ? steer : spin;
    root = handle ? handle->parent() : nullptr;
    rootRestPosition = root ? root->localPosition() : Platform::Vector3(0.0f);
    radius = DefaultWheelRadius;
    if (spin) {
        for (Platform::MeshFilter* filter : spin->gameObject().GetComponentsInChildren<Platform::MeshFilter>(true)) {
            if (!filter->sharedMesh) continue;
            // Half the mesh height times the world scale, so an extent of 0.2 at scale 2 gives
            // 0.4. The first filter with a mesh decides.
            radius = filter->sharedMesh->bounds.extents.y * std::abs(filter->transform().lossyScale().y);
            break;
        }
    }
}

Platform::Transform* CarVisualBehavior::Wheel::Root()
{
    Derive();
    return root;
}

Platform::Vector3 CarVisualBehavior::Wheel::RootRestPosition()
{
    Derive();
    return rootRestPosition;
}

float CarVisualBehavior::Wheel::Radius()
{
    Derive();
    return radius;
}

void CarVisualBehavior::Awake()
{
    RememberRates();
    UpdateEffects(0.0f, Platform::Color{}, 0.0f, false);
}

void CarVisualBehavior::RememberRates()
{
    // A second read would take an already scaled rate, possibly 0, as the full one.
    if (ratesRemembered) return;
    ratesRemembered = true;
    dustFullRate = dust ? dust->emissionRate : 0.0f;
    sparksFullRate = sparks ? sparks->emissionRate : 0.0f;
}

CarVisualBehavior::Wheel* CarVisualBehavior::WheelAt(int index)
{
    if (index < 0 || index >= WheelCount()) return nullptr;
    return &wheels[static_cast<std::size_t>(index)];
}

bool CarVisualBehavior::IsFrontWheel(int index) const
{
    return index >= 0 && index < WheelCount() && wheels[static_cast<std::size_t>(index)].isFront;
}

// The rest position is local to the root's parent, so the result follows the body but not the
// wheel's current pose. A bad index or a missing root gives the model's own position.
Platform::Vector3 CarVisualBehavior::GetWheelRestWorldPosition(int index)
{
    Wheel* wheel = WheelAt(index);
    if (!wheel) return transform().position();
    Platform::Transform* root = wheel->Root();
    if (!root) return transform().position();
    Platform::Transform* parent = root->parent();
    const Platform::Vector3 rest = wheel->RootRestPosition();
    return parent ? parent->TransformPoint(rest) : rest;
}

float CarVisualBehavior::GetWheelRadius(int index)
{
    Wheel* wheel = WheelAt(index);
    return wheel ? wheel->Radius() : DefaultWheelRadius;
}

void CarVisualBehavior::SetWheelPose(int index, Platform::Vector3 worldPosition, float steerAngle, float spinAngle)
{
    Wheel* wheel = WheelAt(index);
    if (!wheel) return;
    // Drops an earlier held pose, which ApplyHeldPoses would otherwise write over this one.
    wheel->held = false;
    if (Platform::Transform* root = wheel->Root()) root->SetPosition(worldPosition);
    if (wheel->steer) wheel->steer->SetLocalRotation(AxisAngle(steerAngle, {0.0f, 1.0f, 0.0f}));
    if (wheel->spin) wheel->spin->SetLocalRotation(AxisAngle(spinAngle, {1.0f, 0.0f, 0.0f}));
}

void CarVisualBehavior::HoldWheelPose(int index, Platform::Vector3 worldPosition, float steerAngle, float spinAngle)
{
    Wheel* wheel = WheelAt(index);
    if (!wheel) return;
    if (Platform::Transform* root = wheel->Root()) root->SetPosition(worldPosition);
    wheel->heldSteer = steerAngle;
    wheel->heldSpin = spinAngle;
    wheel->held = true;
    anyHeld = true;
}

void CarVisualBehavior::ApplyHeldPoses()
{
    // This flag only saves the loop; the flag on each wheel decides whether its rotations are
    // written.
    if (!anyHeld) return;
    anyHeld = false;
    for (Wheel& wheel : wheels) {
        if (!wheel.held) continue;
        wheel.held = false;
        if (wheel.steer) wheel.steer->SetLocalRotation(AxisAngle(wheel.heldSteer, {0.0f, 1.0f, 0.0f}));
        if (wheel.spin) wheel.spin->SetLocalRotation(AxisAngle(wheel.heldSpin, {1.0f, 0.0f, 0.0f}));
    }
}

void CarVisualBehavior::ResetWheels()
{
    const Platform::Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
    anyHeld = false;
    for (Wheel& wheel : wheels) {
        // Without this, a pose held before the reset could come back at the next ApplyHeldPoses.
        wheel.held = false;
        if (Platform::Transform* root = wheel.Root()) root->SetLocalPosition(wheel.RootRestPosition());
        if (wheel.steer) wheel.steer->SetLocalRotation(identity);
        if (wheel.spin) wheel.spin->SetLocalRotation(identity);
    }
}

void CarVisualBehavior::UpdateEffects(float dustAmount, Platform::Color dustColor, float sparksAmount, bool isSkidding)
{
    // Makes sure the full rates are known even if this is called before Awake.
    RememberRates();
    if (dust) {
        // Scales from the remembered rate, not the current one, so repeated calls don't compound:
        // 0.5 of a full rate of 40 is 20 each time.
        dust->emissionRate = dustFullRate * dustAmount;
        dust->startColor = dustColor;
    }
    if (sparks) sparks->emissionRate = sparksFullRate * sparksAmount;
    for (Platform::TrailRenderer* trail : skidTrails)
        if (trail) trail->emitting = isSkidding;
}

} // namespace Kestova
