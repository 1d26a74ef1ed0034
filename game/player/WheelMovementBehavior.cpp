/*
 * Moves a single rolling wheel that steers by leaning and topples when it gets too slow.
 * TickMovement works on the body in fixed steps, rolling or, after StartFall, through FallStep;
 * TickVisual turns the results into spin, wobble and tilt each frame. The two share state both
 * ways: physics supplies speed and angularSpeed, while the visual step advances fallAngle and
 * fallenTime, which FallStep reads to steer the fall and to fail the run. OnEnter resets all of
 * this, so it must come before the ticks.
 */
#include "game/player/WheelMovementBehavior.h"

#include <algorithm>
#include <cmath>

#include "game/player/IVehicleHost.h"
#include "game/player/PlayerVisualRig.h"
#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace Kestova {

using Platform::Quaternion;
using Platform::Vector3;
namespace Mathf = Platform::Mathf;
namespace QM = Platform::QuaternionMath;
namespace VM = Platform::VectorMath;

namespace {

const Vector3 WorldUp{0.0f, 1.0f, 0.0f};

// Unit forward direction along the ground: the heading is flattened first, then its part along the
// normal n is taken out, so that speed is measured along the slope.
Vector3 Heading(Quaternion rotation, Vector3 n)
{
    Vector3 f = rotation * Vector3(0.0f, 0.0f, 1.0f);
    f.y = 0.0f;
    return VM::Normalize(f - n * glm::dot(f, n));
}

} // namespace

float WheelMovementBehavior::Radius(IVehicleHost& character) const
{
    const VehicleVisualBehavior* visual = character.ActiveVisual();
    if (!visual)
        return settings.radius;
    const Platform::Transform* scaled = visual->spinRoot ? visual->spinRoot : &visual->transform();
    // Follows the model's scale, so a wheel drawn twice as large turns half as fast at the same
    // speed.
    return settings.radius * scaled->lossyScale().y;
}

void WheelMovementBehavior::ApplySpin(IVehicleHost& character)
{
    const VehicleVisualBehavior* visual = character.ActiveVisual();
    if (visual && visual->spinRoot)
        visual->spinRoot->SetLocalRotation(QM::Euler(spinAngle, 0.0f, 0.0f));
}

void WheelMovementBehavior::OnEnter(IVehicleHost& character)
{
    lean = speed = angularSpeed = spinAngle = wobbleTime = visualRoll = 0.0f;
    isFalling = isFallen = false;
    fallAngle = fallVelocity = fallenTime = 0.0f;
    fallSide = 1;
    // Starts as grounded, so the first step on the ground is not taken for a landing with a
    // bounce.
    wasGrounded = true;
    airVelocity = Vector3(0.0f);
    if (PlayerVisualRig* rig = character.VisualRig()) {
        rig->SetVisualPose(0.0f, 0.0f, 0.0f, 0.0f);
        rig->SetVisualOffset(Vector3(0.0f));
    }
    ApplySpin(character);
}

void WheelMovementBehavior::OnExit(IVehicleHost& character)
{
    if (PlayerVisualRig* rig = character.VisualRig()) {
        rig->SetVisualPose(0.0f, 0.0f, 0.0f, 0.0f);
        rig->SetVisualOffset(Vector3(0.0f));
    }
}

void WheelMovementBehavior::Yaw(IVehicleHost& character, float degrees)
{
    Platform::Rigidbody* body = character.GetRigidbody();
    const float yaw = QM::EulerAngles(body->rotation()).y + degrees;
    // Sets an upright rotation with yaw alone; the lean is purely visual. Clearing the angular
    // velocity keeps contacts from adding a spin of their own.
    body->MoveRotation(QM::Euler(0.0f, yaw, 0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
}

void WheelMovementBehavior::TickMovement(IVehicleHost& character)
{
    Platform::Rigidbody* body = character.GetRigidbody();
    if (!body || body->isKinematic())
        return;
    const float dt = Platform::Time::fixedDeltaTime();
    if (isFalling) {
        FallStep(character, dt);
        return;
    }
    lean = Mathf::MoveTowards(lean, std::clamp(character.MoveValue().x, -1.0f, 1.0f) * settings.maxLeanAngle, dt * settings.leanResponse);
    const Vector3 v = body->velocity();
    if (!character.IsGrounded()) {
        wasGrounded = false;
        // Kept for the landing: by the first grounded step the contact may already have taken the
        // impact speed out of the body's velocity.
        airVelocity = v;
        return;
    }
    const Vector3 n = character.GroundNormal();
    const Vector3 h = Heading(body->rotation(), n);
    // With an inertiaFactor of 0.5, the next line takes back 0.5 / 1.5, a third of the slope's
    // pull, and leaves two thirds.
    const Vector3 g = Platform::Physics::gravity();
    // The engine pulled the full gravity along the slope last step; a rolling wheel gets only
    // the share its rotational inertia leaves.
    speed = glm::dot(v, h) - settings.inertiaFactor * dt * glm::dot(h, g) / (settings.inertiaFactor + 1.0f);
    // Moving towards 0 means that resistance can stop the wheel but never push it backwards.
    speed = Mathf::MoveTowards(speed, 0.0f, dt * (rollingResistance + settings.airDrag * speed * speed));
    float u = glm::dot(v, n);
    if (!wasGrounded) {
        // Speed into the ground: falling at 6 m/s onto flat ground gives 6, and a bounciness of
        // 0.3 would send the wheel up at 1.8. Below minBounceSpeed the body's own normal speed is
        // kept.
        const float impact = -glm::dot(airVelocity, n);
        if (impact >= settings.minBounceSpeed)
            u = settings.bounciness * impact;
        wasGrounded = true;
    }
    body->SetVelocity(h * speed + n * u);
    angularSpeed = speed / Radius(character);
    // Lean and speed both scale the turn: half the lean at half of fullTurnSpeed gives a quarter
    // of maxTurnRate.
    const float turn = lean / settings.maxLeanAngle * settings.maxTurnRate * Mathf::Clamp01(std::abs(speed) / settings.fullTurnSpeed);
    Yaw(character, dt * character.LimitTurn(body->rotation() * Vector3(0.0f, 0.0f, 1.0f), turn));
    if (std::abs(speed) < minStableSpeed * settings.fallSpeedRatio)
        StartFall();
}

void WheelMovementBehavior::StartFall()
{
    // A clear lean decides the side; otherwise the wheel falls the way the wobble is tilting it at
    // that moment.
    if (std::abs(lean) >= LeanSideThreshold)
        fallSide = lean < 0.0f ? -1 : 1;
    else
        fallSide = visualRoll < 0.0f ? -1 : 1;
    // fallAngle is measured towards fallSide, so it starts positive: a roll of -7 with side -1
    // gives 7, or MinFallTilt if that is larger. Starting from the shown roll avoids a visible
    // jump.
    fallAngle = std::max(visualRoll * static_cast<float>(fallSide), MinFallTilt);
    fallVelocity = FallKick;
    isFalling = true;
    isFallen = false;
    fallenTime = 0.0f;
}

void WheelMovementBehavior::FallStep(IVehicleHost& character, float dt)
{
    Platform::Rigidbody* body = character.GetRigidbody();
    const float side = static_cast<float>(fallSide);
    const Vector3 g = Platform::Physics::gravity();
    // The turn rate of a tilted rolling wheel, tan(tilt) * g / speed: 45 degrees at 5 m/s under
    // 9.81 gives about 112 degrees/s before the limits. The tilt is capped at 80 because the
    // tangent grows without bound towards 90, and the speed has a floor against division by 0.
    float rate = std::tan(side * std::min(fallAngle, 80.0f) * Mathf::Deg2Rad) * g.y / std::max(std::abs(speed), settings.minTurnSpeed) *
                 (-Mathf::Rad2Deg);
    // The second factor fades the turning out with the speed, so a wheel at rest does not pivot on
    // the spot.
    rate = std::clamp(rate, -settings.maxTurnRate, settings.maxTurnRate) *
           Mathf::Clamp01(std::abs(speed) / std::max(minStableSpeed * settings.fallSpeedRatio, 0.01f));
    Yaw(character, rate * dt);
    if (character.IsGrounded()) {
        const Vector3 v = body->velocity();
        const Vector3 n = character.GroundNormal();
        const Vector3 h = Heading(body->rotation(), n);
        // Unlike in normal rolling, the slope's whole pull for the step is taken back, so only the
        // brake changes the speed.
        speed = glm::dot(v, h) - glm::dot(h, g) * dt;
        speed = Mathf::MoveTowards(speed, 0.0f, settings.fallBrake * dt);
        body->SetVelocity(n * glm::dot(v, n) + h * speed);
    }
    angularSpeed = speed / Radius(character);
    // fallenTime grows in StepVisual, so the run fails only after the wheel has been seen lying
    // for fallSettleTime.
    if (isFallen && fallenTime >= settings.fallSettleTime)
        character.Fail();
}

void WheelMovementBehavior::TickVisual(IVehicleHost& character) { StepVisual(character, Platform::Time::deltaTime()); }

void WheelMovementBehavior::StepVisual(IVehicleHost& character, float dt)
{
    if (character.State() != CharacterState::Launched) {
        // Outside the launched state the spin dies away at a rate that does not depend on the
        // frame length. The decay alone never reaches 0, so the small fixed step after it finishes
        // the job.
        angularSpeed *= std::exp(-SpinDownRate * dt);
        angularSpeed = Mathf::MoveTowards(angularSpeed, 0.0f, 0.01f);
    }
    // Wrapped to one turn so that the angle keeps its precision on long runs.
    spinAngle = Mathf::Repeat(spinAngle + dt * angularSpeed * Mathf::Rad2Deg, 360.0f);
    ApplySpin(character);
    PlayerVisualRig* rig = character.VisualRig();
    if (isFalling) {
        if (isFallen) {
            fallenTime += dt;
        } else {
            // The pull grows with the sine of the tilt, so the fall starts slowly and speeds up.
            fallVelocity += settings.fallAcceleration * std::sin(fallAngle * Mathf::Deg2Rad) * dt;
            fallAngle += fallVelocity * dt;
            if (fallAngle >= FallenAngle) {
                fallAngle = FallenAngle;
                // A rebound that this frame's pull alone would cancel never leaves the ground:
                // without this, a slow rebound came back above 20 degrees/s every frame and the
                // wheel never settled.
                if (fallVelocity > MinFallBounceSpeed && settings.fallBounce * fallVelocity > settings.fallAcceleration * dt) {
                    fallVelocity = -settings.fallBounce * fallVelocity;
                } else {
                    fallVelocity = 0.0f;
                    isFallen = true;
                }
            }
        }
        visualRoll = static_cast<float>(fallSide) * fallAngle;
        // Raises the model as it tips over, by fallLift times the sine of the tilt, scaled with
        // the model's size.
        if (rig)
            rig->SetVisualOffset(WorldUp * settings.fallLift * (Radius(character) / settings.radius) * std::sin(fallAngle * Mathf::Deg2Rad));
    } else {
        // Wobble share: 0 at minStableSpeed and above, 0.5 at half of it, 1 at rest. A
        // minStableSpeed of 0 turns the wobble off.
        const float w = minStableSpeed > 0.0f ? 1.0f - Mathf::Clamp01(std::abs(speed) / minStableSpeed) : 0.0f;
        wobbleTime += dt;
        visualRoll = lean + w * settings.wobbleAngle * std::sin(2.0f * Mathf::PI * settings.wobbleFrequency * wobbleTime);
    }
    // The rig's roll has the opposite sign to lean, hence the minus.
    if (rig)
        rig->SetVisualPose(0.0f, -visualRoll, 0.0f, 0.0f);
}

} // namespace Kestova
