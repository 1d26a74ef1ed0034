/*
 * Steers a sliding rigid body by rewriting its velocity and rotation in each physics step, and
 * poses the visual rig separately in each frame. TickMovement smooths the stick, adds friction
 * relief, turns body and motion together and lets Carve add the offset between them. TickVisual
 * reads the resulting steering state and never changes the body. OnCollision works from the
 * velocity before the step, either to report a crash or to restore speed lost in a landing.
 * OnEnter clears the steering and visual state, so nothing carries over from an earlier run.
 */
#include "game/player/CharacterMovementBehavior.h"

#include <algorithm>
#include <cmath>

#include "game/player/IVehicleHost.h"
#include "game/player/PlayerVisualRig.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody.h"

namespace Kestova {

using Platform::Quaternion;
using Platform::Vector3;
namespace Mathf = Platform::Mathf;
namespace QM = Platform::QuaternionMath;
namespace VM = Platform::VectorMath;

namespace {

const Vector3 WorldUp{0.0f, 1.0f, 0.0f};

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// The part of v along the plane; n must have unit length.
Vector3 OnPlane(Vector3 v, Vector3 n) { return v - n * glm::dot(v, n); }

} // namespace

void CharacterMovementBehavior::OnEnter(IVehicleHost& character)
{
    steerValue = steerAngle = appliedSteerAngle = 0.0f;
    visualYaw = visualLean = visualPitch = visualRoll = 0.0f;
    if (PlayerVisualRig* rig = character.VisualRig())
        rig->SetVisualPose(0.0f, 0.0f, 0.0f, 0.0f);
}

void CharacterMovementBehavior::OnExit(IVehicleHost& character)
{
    if (PlayerVisualRig* rig = character.VisualRig())
        rig->SetVisualPose(0.0f, 0.0f, 0.0f, 0.0f);
}

float CharacterMovementBehavior::SpeedFactor(Vector3 v) const
{
    // The share of full steering: 4 m/s with fullSteerSpeed 10 gives 0.4. A limit of zero or less
    // means full steering at any speed.
    return feel.fullSteerSpeed > 0.0f ? Mathf::Clamp01(glm::length(Flat(v)) / feel.fullSteerSpeed) : 1.0f;
}

Vector3 CharacterMovementBehavior::FrictionReliefAcceleration(IVehicleHost& character, Vector3 v) const
{
    if (frictionRelief <= 0.0f || !character.IsGrounded())
        return Vector3(0.0f);
    const Vector3 n = character.GroundNormal();
    const Vector3 vp = OnPlane(v, n);
    const float speed = glm::length(vp);
    // No relief near standstill, so the push can't keep a slow sled creeping.
    if (speed <= 0.5f)
        return Vector3(0.0f);
    const auto& material = character.GroundSurfaceMaterial();
    const float mu = material ? (material->dynamicFriction + DefaultFriction) * 0.5f : DefaultFriction;
    // Coulomb friction slows by mu * g * n.y, and this returns a share of it along the motion. A
    // material of 0.2 gives mu = (0.2 + 0.6) / 2 = 0.4; on flat ground with gravity 10 and a
    // relief of 0.5 that is 2 m/s^2.
    return vp / speed * n.y * mu * std::abs(Platform::Physics::gravity().y) * frictionRelief;
}

void CharacterMovementBehavior::TickMovement(IVehicleHost& character)
{
    Platform::Rigidbody* body = character.GetRigidbody();
    if (!body || body->isKinematic())
        return;
    const float dt = Platform::Time::fixedDeltaTime();
    const float x = std::clamp(character.MoveValue().x, -1.0f, 1.0f);
    steerValue = Mathf::MoveTowards(steerValue, x, feel.steerResponse * dt);

    Vector3 v = body->velocity();
    v += FrictionReliefAcceleration(character, v) * dt;
    const float k = SpeedFactor(v);
    const Quaternion q = QM::AngleAxis(steerValue * feel.maxTurnRate * k * dt, WorldUp);
    Quaternion r = q * body->rotation();
    // The same turn as the body's, so steering alone leaves the angle between heading and motion
    // unchanged.
    v = q * v;
    // Carve also turns r, so the rotation may only be handed to the body after it.
    v = Carve(character, x, v, r, dt);
    body->SetVelocity(v);
    body->MoveRotation(r);
}

Vector3 CharacterMovementBehavior::Carve(IVehicleHost& character, float x, Vector3 v, Quaternion& r, float dt)
{
    const bool grounded = character.IsGrounded();
    if (x != 0.0f) {
        steerAngle = Mathf::MoveTowards(steerAngle, feel.maxSteerAngle * x, dt * feel.steerAngleRate * (grounded ? 1.0f : feel.airStrafeMultiplier));
    } else {
        // Both angles shrink by the same factor, so letting go doesn't swing the velocity back: 20
        // and 20 become 18 and 18, a difference of 0. Only the body's offset from the motion
        // closes.
        const float decay = std::exp(-feel.strafeDamping * dt);
        steerAngle *= decay;
        appliedSteerAngle *= decay;
    }
    const Vector3 n = grounded ? character.GroundNormal() : WorldUp;
    const float h = glm::length(OnPlane(v, n));
    // appliedSteerAngle is left behind here, so an angle built up while slow turns the velocity
    // once there is speed again.
    if (h < MinHeadingSpeed)
        return v;
    // Only the part not yet applied is turned in: going from 20 to 21 degrees turns the velocity
    // by 1.
    v = QM::AngleAxis(steerAngle - appliedSteerAngle, n) * v;
    appliedSteerAngle = steerAngle;
    // The body aims steerAngle short of the motion: moving at yaw 30 with an angle of 20, it heads
    // for 10.
    const Vector3 heading = QM::AngleAxis(-steerAngle, n) * v;
    const Vector3 bodyFlat = Flat(r * Vector3(0.0f, 0.0f, 1.0f));
    const Vector3 headingFlat = Flat(heading);
    const float t = glm::dot(bodyFlat, bodyFlat) > 0.0f && glm::dot(headingFlat, headingFlat) > 0.0f
                        ? VM::SignedAngle(bodyFlat, headingFlat, WorldUp)
                        : 0.0f;
    // No turning up to 2 m/s and the full 90 degrees/s from 6 m/s. At 4 m/s it is 45 degrees/s, or
    // 0.9 degrees in a 0.02 s step.
    const float limit = dt * HeadingMaxRate * Mathf::Clamp01((h - HeadingHoldSpeed) / (HeadingFollowSpeed - HeadingHoldSpeed));
    r = QM::AngleAxis(std::clamp(t, -limit, limit), WorldUp) * r;
    return v;
}

void CharacterMovementBehavior::OnCollision(IVehicleHost& character, const Platform::Collision& collision)
{
    const bool immune = crashImpactSpeed <= 0.0f || character.IsIronSkinActive();
    // The body's own velocity has already been changed by the impact, so the speed before the step
    // is used.
    const Vector3 v = character.PreStepVelocity();
    bool steep = false;
    bool hard = false;
    bool sawGround = false;
    Vector3 groundNormal{0.0f, 1.0f, 0.0f};
    for (const Platform::ContactPoint& contact : collision.contacts) {
        if (contact.normal.y > MaxCrashNormalY) {
            sawGround = true;
            groundNormal = contact.normal;
            continue;
        }
        // Only speed into the surface counts: 10 m/s along z against a normal of (-0.8, 0, -0.6)
        // is a hit of 6.
        hard = hard || -glm::dot(v, contact.normal) >= crashImpactSpeed;
        steep = true;
    }
    // A fast landing sinks into the ground for a step, and the ground's edges then push back
    // at a steep angle too: with the ground among the same contacts it is a landing.
    if (hard && !immune && !sawGround) {
        character.Crash(collision.collider);
        return;
    }
    // An immune hard hit ends here too, leaving the body with the velocity the physics gave it.
    if (steep || !sawGround)
        return;
    Platform::Rigidbody* body = character.GetRigidbody();
    if (!body || body->isKinematic())
        return;
    // A landing keeps its speed along the ground instead of losing it to the impact.
    const Vector3 along = OnPlane(v, VM::Normalize(groundNormal));
    // Only ever raises the speed: landing at (0, -5, 12) on flat ground restores 12 if the impact
    // left 9.
    if (glm::length(along) > glm::length(body->velocity()))
        body->SetVelocity(along);
}

void CharacterMovementBehavior::TickVisual(IVehicleHost& character)
{
    if (character.State() != CharacterState::Launched)
        return;
    Platform::Rigidbody* body = character.GetRigidbody();
    if (!body)
        return;
    const float dt = Platform::Time::deltaTime();
    const Vector3 v = body->velocity();
    const Quaternion rotation = body->rotation();
    const Vector3 local = QM::Inverse(rotation) * Flat(v);
    // Moving backwards, sideways or hardly at all would give wild angles, so the model then turns
    // back to straight.
    const float yawTarget = local.z > 0.5f ? std::clamp(std::atan2(local.x, local.z) * Mathf::Rad2Deg, -feel.maxYawAngle, feel.maxYawAngle) : 0.0f;
    visualYaw += (yawTarget - visualYaw) * Mathf::SmoothingShare(feel.yawSharpness, dt);

    const float angleShare = feel.maxSteerAngle > 0.0f ? steerAngle / feel.maxSteerAngle : 0.0f;
    const float leanInput = std::clamp(angleShare + steerValue * SpeedFactor(v), -1.0f, 1.0f);
    visualLean += (leanInput * feel.maxLeanAngle - visualLean) * Mathf::SmoothingShare(feel.leanSharpness, dt);

    const Quaternion R = rotation * QM::Euler(0.0f, visualYaw, 0.0f);
    if (character.IsGrounded()) {
        // Measured in the frame of the yawed model, so a slope splits correctly into pitch and
        // roll. Climbing 30 degrees gives g = (0, 0.87, -0.5) and a pitch of -30, nose up.
        const Vector3 g = QM::Inverse(R) * character.GroundNormal();
        const float pitchTarget = std::atan2(g.z, g.y) * Mathf::Rad2Deg;
        const float rollTarget = -std::asin(std::clamp(g.x, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        const float share = Mathf::SmoothingShare(feel.groundAlignSharpness, dt);
        visualPitch += (pitchTarget - visualPitch) * share;
        visualRoll += (rollTarget - visualRoll) * share;
    } else {
        const float speed = glm::length(v);
        if (speed > 0.5f) {
            // The nose follows the flight path: falling at 45 degrees gives +45. The clamp keeps
            // rounding from pushing asin out of its range.
            const float pitchTarget = -std::asin(std::clamp((QM::Inverse(R) * (v / speed)).y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
            visualPitch = Mathf::MoveTowards(visualPitch, pitchTarget, dt * feel.airPitchRate);
        }
        visualRoll = Mathf::MoveTowards(visualRoll, 0.0f, dt * feel.airPitchRate);
    }
    // The second value takes only a share of the lean and the third all of it: a roll of 5, a lean
    // of 20 and a ratio of 0.5 give -5 and -20.
    if (PlayerVisualRig* rig = character.VisualRig())
        rig->SetVisualPose(visualYaw, visualRoll - visualLean * feel.vehicleBankRatio, -visualLean, visualPitch);
}

} // namespace Kestova
