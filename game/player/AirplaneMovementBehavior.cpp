/*
 * Steers a plane by rebuilding its velocity as one direction times one speed in each physics step.
 * OnEnter resets the flight state and refuels; TickMovement then reads the stick and last step's
 * lastDirection and lastSpeed, and leaves pitch, bank, throttle and diveShare behind for
 * TickVisual to show. Touchdown in TickMovement and impacts in OnCollision both end in CrashPlane,
 * whose crashed flag stops further movement steps until the next OnEnter.
 */
#include "game/player/AirplaneMovementBehavior.h"

#include <algorithm>
#include <cmath>

#include "game/player/IVehicleHost.h"
#include "game/player/PlaneVisualBehavior.h"
#include "game/player/PlaneWreckBehavior.h"
#include "game/player/PlayerVisualRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Collision.h"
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

float SmoothStep01(float t) { return t * t * (3.0f - 2.0f * t); }

Vector3 FlatForward(Quaternion rotation)
{
    const Vector3 f = rotation * Vector3(0.0f, 0.0f, 1.0f);
    return VM::Normalize(Vector3(f.x, 0.0f, f.z));
}

// Positive pitch is nose up: 30 degrees gives y = 0.5 and 0.87 along the flat heading.
Vector3 Nose(Quaternion rotation, float pitchDegrees)
{
    const float p = pitchDegrees * Mathf::Deg2Rad;
    return FlatForward(rotation) * std::cos(p) + WorldUp * std::sin(p);
}

// Turns unit `from` towards unit `to` by at most `maxRadians`.
Vector3 RotateTowards(Vector3 from, Vector3 to, float maxRadians)
{
    if (glm::dot(from, from) < 1e-10f || glm::dot(to, to) < 1e-10f || maxRadians <= 0.0f)
        return from;
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians)
        return to;
    Vector3 axis = glm::cross(from, to);
    if (glm::dot(axis, axis) < 1e-12f)
        return from; // opposite: no single way round
    return QM::AngleAxis(maxRadians * Mathf::Rad2Deg, glm::normalize(axis)) * from;
}

} // namespace

AirplaneMovementBehavior::AirplaneMovementBehavior(const FlightSettings& settings, float drag, float stallSpeed, float liftResponse,
                                                   float fuelCapacity)
    : settings(settings), drag(drag), stallSpeed(stallSpeed), liftResponse(liftResponse), fuelCapacity(fuelCapacity), fuel(fuelCapacity)
{
}

PlaneWreckBehavior* AirplaneMovementBehavior::Wreck(IVehicleHost& character) const
{
    return character.BodyTransform().gameObject().GetComponent<PlaneWreckBehavior>();
}

void AirplaneMovementBehavior::OnEnter(IVehicleHost& character)
{
    // Pitch is left uninitialized so the first step can take it from the actual flight path.
    // wasGrounded starts true, so a plane that begins on the ground is not judged as touching
    // down.
    pitch = bank = bankVelocity = 0.0f;
    isPitchInitialized = false;
    wasGrounded = true;
    airVelocity = lastDirection = Vector3(0.0f);
    fuel = fuelCapacity;
    lastSpeed = diveShare = throttle = lift = 0.0f;
    crashed = false;
    pivotVisual = nullptr;
    if (PlaneWreckBehavior* wreck = Wreck(character))
        wreck->Restore();
    if (auto* visual = dynamic_cast<PlaneVisualBehavior*>(character.ActiveVisual()))
        visual->ClearTrails();
    ApplyPose(character);
}

void AirplaneMovementBehavior::OnExit(IVehicleHost& character)
{
    pitch = bank = 0.0f;
    ApplyPose(character);
}

void AirplaneMovementBehavior::ApplyPose(IVehicleHost& character)
{
    PlayerVisualRig* rig = character.VisualRig();
    if (!rig)
        return;
    const VehicleVisualBehavior* visual = character.ActiveVisual();
    if (visual != pivotVisual || !visual) {
        pivotVisual = visual;
        visualPivot = rig->GetVisualCenter();
    }
    // The signs are flipped because positive pitch here means nose up and positive bank leans into
    // a right turn.
    rig->SetVisualRotation(QM::Euler(-pitch, 0.0f, -bank), visualPivot);
}

void AirplaneMovementBehavior::TickMovement(IVehicleHost& character)
{
    Platform::Rigidbody* body = character.GetRigidbody();
    if (!body || body->isKinematic() || crashed)
        return;
    const FlightSettings& k = settings;
    const float dt = Platform::Time::fixedDeltaTime();
    Vector3 v = body->velocity();
    const float s = glm::length(v);
    const bool grounded = character.IsGrounded();
    Quaternion rotation = body->rotation();
    // The body only ever yaws: contacts must not tip the airframe over.
    rotation = QM::Euler(0.0f, QM::EulerAngles(rotation).y, 0.0f);
    body->SetAngularVelocity(Vector3(0.0f));

    // 1-3: flight speed, flight-path angle, first pitch.
    float F = s;
    // In the air, speed is the part of the velocity along the direction written last step, so
    // velocity gained across it does not count as flight speed. With no earlier direction, or when
    // now moving against it, the full length s is used.
    if (!grounded && glm::dot(lastDirection, lastDirection) >= 1e-10f && glm::dot(v, lastDirection) > 0.0f)
        F = glm::dot(v, lastDirection);
    const float gamma = F > 0.1f ? std::asin(std::clamp(v.y / s, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;
    if (!isPitchInitialized) {
        pitch = gamma;
        isPitchInitialized = true;
    }

    // 4: touchdown.
    if (grounded && !wasGrounded) {
        // Uses the velocity of the last airborne step, since ground contact may already have
        // changed the current one. An airVelocity of (0, -8, 20) on flat ground gives a sink of 8
        // m/s.
        const float sink = -glm::dot(airVelocity, character.GroundNormal());
        if (sink > k.maxLandingSinkSpeed) {
            CrashPlane(character, airVelocity);
            return;
        }
    }
    if (grounded) {
        wasGrounded = true;
    } else {
        wasGrounded = false;
        airVelocity = v;
    }

    // 5: fuel and throttle.
    fuel = std::max(fuel - dt, 0.0f);
    // Fuel is seconds of engine time and burns on the ground too. An empty tank winds the throttle
    // down over engineSpoolTime rather than cutting it at once.
    throttle = Mathf::MoveTowards(throttle, fuel > 0.0f ? 1.0f : 0.0f, dt / std::max(k.engineSpoolTime, 0.01f));

    // 6-9: lift, control, inputs, speed shares, pitch limit.
    Vector3 nose = Nose(rotation, pitch);
    const float f = glm::dot(v, nose);
    // Lift share grows from 0 at stall speed to 1 at fullLiftSpeedRatio times it: with a stall
    // speed of 6 and a ratio of 2, 9 m/s along the nose gives 0.5.
    const float L = Mathf::Clamp01((f - stallSpeed) / std::max(stallSpeed * (k.fullLiftSpeedRatio - 1.0f), 0.01f));
    lift = L;
    const float C = k.stallControl + (1.0f - k.stallControl) * L;
    const Platform::Vector2 move = character.MoveValue();
    const float y = std::clamp(move.y, -1.0f, 1.0f);
    const float P = std::max(-y, 0.0f);
    const float K = Mathf::InverseLerp(stallSpeed * k.idleFullDropSpeedRatio, stallSpeed * k.idleNoDropSpeedRatio, F);
    const float D = 1.0f - K;
    const float S = Mathf::InverseLerp(stallSpeed, stallSpeed * k.fullPitchSpeedRatio, f);
    // The steepest climb opens up with throttle or with speed along the nose, whichever is
    // greater, so a running engine allows it even when slow.
    const float limit = k.slowPitchLimit + (k.maxPitchAngle - k.slowPitchLimit) * Mathf::Clamp01(std::max(throttle, S));

    // 10-14: pitch.
    float e = y;
    // A pull is a negative y and raises the nose. Above the limit the pull is dropped while a push
    // still works, and the nose sinks back at slowNoseDrop; below it, the clamp further down keeps
    // a pull from crossing the limit.
    const bool overLimit = !grounded && pitch > limit;
    if (overLimit)
        e = std::max(y, 0.0f);
    pitch -= dt * C * e * k.pitchRate;
    if (overLimit)
        pitch = Mathf::MoveTowards(pitch, limit, dt * k.slowNoseDrop);
    else if (!grounded && e < 0.0f)
        pitch = std::min(pitch, limit);
    // Without lift the nose follows the flight path down, at least to stallDiveAngle. The squared
    // term fades this quickly: half lift leaves a quarter of the rate, full lift none.
    pitch = Mathf::MoveTowards(pitch, std::min(gamma, k.stallDiveAngle), dt * k.hammerheadRate * (1.0f - L) * (1.0f - L));
    if (!grounded && P <= IdlePullDeadZone && pitch > k.idleDiveAngle) {
        // A nose held high drops at a strong share even at good speed, because commit grows with
        // pitch and the larger share wins.
        const float commit = k.idleCommitAngle != 0.0f ? Mathf::Clamp01(pitch / k.idleCommitAngle) : 0.0f;
        const float share = std::max(D, commit);
        pitch = Mathf::MoveTowards(pitch, k.idleDiveAngle, dt * (1.0f - throttle) * k.idleNoseDropRate * share);
    }
    pitch = std::clamp(pitch, -k.maxPitchAngle, k.maxPitchAngle);

    // 15-17: turn.
    const float T = Mathf::InverseLerp(k.minTurnSpeed, k.fullTurnSpeed, F);
    const Vector3 bodyForward = rotation * Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 d0 = F > 0.01f ? VM::Normalize(v) : bodyForward;
    float V;
    if (grounded) {
        bank = Mathf::SmoothDamp(bank, 0.0f, bankVelocity, k.bankReturnTime, dt);
        const Vector3 n = character.GroundNormal();
        const Vector3 along = bodyForward - n * glm::dot(bodyForward, n);
        const float groundPitch = glm::length(along) >= 1e-5f ? std::asin(std::clamp(glm::normalize(along).y, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;
        // Keeps the nose from pointing below the slope the plane is rolling on.
        pitch = std::max(pitch, groundPitch);
        V = Mathf::MoveTowards(F, 0.0f, dt * k.groundFriction);
    } else {
        const float x = std::clamp(move.x, -1.0f, 1.0f);
        const float A = L * SmoothStep01(T);
        const float targetBank = x * k.maxBankAngle * (k.slowBankShare + (1.0f - k.slowBankShare) * Mathf::Clamp01(A));
        bank = Mathf::SmoothDamp(bank, targetBank, bankVelocity, std::abs(x) > 0.05f ? k.bankTime : k.bankReturnTime, dt);
        const float bankShare = k.maxBankAngle != 0.0f ? bank / k.maxBankAngle : 0.0f;
        const float yawRate = character.LimitTurn(bodyForward, A * bankShare * k.maxTurnRate);
        const Quaternion turn = QM::AngleAxis(dt * yawRate, WorldUp);
        rotation = turn * rotation;
        // The velocity turns by the same angle as the body, so yawing alone opens no sideslip.
        v = turn * v;
        V = F;
    }
    body->MoveRotation(rotation);

    // 18-19: direction and lift.
    nose = Nose(rotation, pitch);
    Vector3 d = V <= 0.01f ? nose : VM::Normalize(v);
    // A plane rolling backwards on the ground is not swung round towards its nose.
    if (!grounded || glm::dot(nose, d) > 0.0f)
        d = RotateTowards(d, nose, dt * L * liftResponse);

    // 20-23: speed.
    if (grounded) {
        diveShare = 0.0f;
    } else {
        // The body's velocity already holds gravity once, so just the extra weight is added.
        // Straight down with weight 1.5 and gravity -9.81, that is about 4.9 m/s more per second;
        // in a climb d.y is positive and the same term slows the plane.
        V += dt * Platform::Physics::gravity().y * d.y * (k.weight - 1.0f);
        // d0 was taken before the yaw and the lift turn, so both count as turning, and the speed
        // lost grows with the square of the turn rate.
        const float omega = VM::Angle(d0, d) * Mathf::Deg2Rad / dt;
        V -= dt * k.inducedDrag * V * omega * omega;
        diveShare = pitch < 0.0f ? Mathf::Clamp01(((V - lastSpeed) / dt) / k.maxDiveAcceleration) : 0.0f;
        V = Mathf::MoveTowards(V, 0.0f, dt * P * k.pullBrake * D * (1.0f - throttle));
    }
    V += dt * k.engineThrust * throttle * std::max(glm::dot(nose, d), 0.0f);
    // Moving towards zero keeps strong drag from reversing the plane. At drag 0.004 and 20 m/s the
    // loss is 1.6 m/s per second.
    V = Mathf::MoveTowards(V, 0.0f, dt * drag * V * V);
    body->SetVelocity(d * V);
    lastDirection = d;
    lastSpeed = V;
}

void AirplaneMovementBehavior::TickVisual(IVehicleHost& character)
{
    ApplyPose(character);
    VehicleVisualBehavior* visual = character.ActiveVisual();
    if (!visual)
        return;
    const float dt = Platform::Time::deltaTime();
    if (Platform::Transform* propeller = visual->propeller) {
        // The faster of engine and airflow wins, so the propeller keeps turning with an empty tank
        // while the plane moves.
        propellerAngle += dt * std::max(throttle * settings.propellerSpeed, character.Speed() * settings.windmillRate);
        propellerAngle = Mathf::Repeat(propellerAngle, 360.0f);
        propeller->SetLocalRotation(QM::Euler(0.0f, 0.0f, propellerAngle));
    }
    if (auto* plane = dynamic_cast<PlaneVisualBehavior*>(visual))
        plane->SetBoost(diveShare);
}

void AirplaneMovementBehavior::OnCollision(IVehicleHost& character, const Platform::Collision& collision)
{
    if (character.IsIronSkinActive() || crashed)
        return;
    const Vector3 v = character.PreStepVelocity();
    for (const Platform::ContactPoint& contact : collision.contacts) {
        // Only the speed into the surface counts, so a glancing hit on a wall can pass. A normal y
        // of 0.6 is a slope of about 53 degrees; gentler ones are left to the touchdown check.
        if (contact.normal.y <= MaxCrashNormalY && -glm::dot(v, contact.normal) >= settings.crashImpactSpeed) {
            CrashPlane(character, v);
            return;
        }
    }
}

void AirplaneMovementBehavior::CrashPlane(IVehicleHost& character, Vector3 velocity)
{
    // Set before anything else so later contacts cannot crash the plane twice. The model breaks up
    // in any state, but the run is finished only while the character is launched.
    crashed = true;
    if (PlaneWreckBehavior* wreck = Wreck(character)) {
        VehicleVisualBehavior* visual = character.ActiveVisual();
        wreck->Explode(visual ? &visual->transform() : nullptr, velocity);
    }
    if (character.State() == CharacterState::Launched)
        character.FinishRun();
}

} // namespace Kestova
