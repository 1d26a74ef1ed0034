/*
 * Drives a car on wheel colliders fitted to the current model, with added forces for resistance,
 * yaw help and air steering. SetUpVehicle measures the model and configures the colliders;
 * TickMovement reads ground contacts, updates grip, steers and stores wheel poses and effect
 * values; TickVisual puts these on the model. Both ticks set up again first if the model has
 * changed. The wheels and wheelColliders lists share the model's wheel index, and both are empty
 * when the model has no wheels, in which case TickMovement does nothing more.
 */
#include "game/player/CarMovementBehavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/player/CarVisualBehavior.h"
#include "game/player/IVehicleHost.h"
#include "game/player/PlayerVisualRig.h"
#include "game/world/SurfaceDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/RenderSystem.h"

namespace Kestova {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float DegToRad = Pi / 180.0f;
constexpr float RadToDeg = 180.0f / Pi;
const Platform::Vector3 WorldUp{0.0f, 1.0f, 0.0f};
const Platform::Vector3 WorldDown{0.0f, -1.0f, 0.0f};

} // namespace

CarMovementBehavior::CarMovementBehavior(const CarSettings& settings_, float grip_, float rollingResistance_, float drag_,
                                         std::shared_ptr<SurfaceDatabase> surfaceDatabase_, std::vector<SurfaceSettings> surfaces_)
    : settings(settings_), grip(grip_), rollingResistance(rollingResistance_), drag(drag_),
      surfaceDatabase(std::move(surfaceDatabase_)), surfaces(std::move(surfaces_))
{
}

CarMovementBehavior::~CarMovementBehavior() = default;

// ---- set-up -------------------------------------------------------------------------------

void CarMovementBehavior::OnEnter(IVehicleHost& player)
{
    // Set-up chooses the visual, so effects are cleared before it and pushed after it; the push
    // then reaches the new model with everything switched off.
    owner = &player;
    steerAngle = 0.0f;
    flippedSteps = 0;
    ClearEffects();
    if (Platform::Rigidbody* body = player.GetRigidbody()) {
        body->SetMass(settings.mass);
        body->SetCenterOfMass({0.0f, settings.centerOfMassHeight, 0.0f});
        body->SetAngularDrag(settings.angularDrag);
        // No axis is frozen: the suspension has to pitch and roll the body, and the check for
        // lying on the roof needs a car that can tip over.
        body->SetConstraints(Platform::RigidbodyConstraints::None);
        body->SetSolverIterations(12);
        body->SetSolverVelocityIterations(4);
    }
    SetUpVehicle(player);
    PushEffects();
}

// True before the first set-up, when the host shows another model, or when the remembered one has
// died. Having no model counts as unchanged once it was set up that way, so an empty visual does
// not cause a new set-up in every step.
bool CarMovementBehavior::VisualChanged(const IVehicleHost& player) const
{
    if (!setUp) return true;
    if (player.ActiveVisual() != setUpFor) return true;
    return setUpFor != nullptr && !setUpForRef; // the model was destroyed (and another may sit at its address)
}

// Switches the wheels off but leaves their objects in place, where BuildWheelColliders can find
// and reuse them.
void CarMovementBehavior::DropWheelColliders()
{
    // The remembered list may be stale: another car behaviour of this run can have replaced (and
    // destroyed) these colliders since this one last set up. What is under the player is current.
    wheelColliders.clear();
    if (IVehicleHost* host = owner.Get())
        for (Platform::WheelCollider* wheel : host->BodyTransform().gameObject().GetComponentsInChildren<Platform::WheelCollider>(true))
            if (!wheel->IsDestroyRequested()) wheel->SetEnabled(false);
    wheels.clear();
}

// The order matters: colliders must exist before they are configured, and ConfigureWheel needs the
// rest positions and rearAxleZ worked out here. Every wheel starts from a fresh WheelState, so
// blended grip, steering and spin do not carry over from the previous model.
void CarMovementBehavior::SetUpVehicle(IVehicleHost& player)
{
    owner = &player;
    // Recorded before the early return, so a model without wheels is not set up again on each
    // tick. The cast below gives null for a model that is no car, which takes the same exit.
    setUp = true;
    setUpFor = player.ActiveVisual();
    setUpForRef = setUpFor;
    visual = dynamic_cast<CarVisualBehavior*>(setUpFor);
    wheelbase = 1.0f;
    rearAxleZ = 0.0f;
    meanGripMultiplier = 1.0f;
    if (!visual || visual->WheelCount() == 0) {
        DropWheelColliders();
        ClearEffects(); // no wheel touches anything any more
        return;
    }
    const int n = visual->WheelCount();
    FitBodyBox(player);
    BuildWheelColliders(player, n);

    wheels.assign(static_cast<std::size_t>(n), WheelState{});
    const Platform::Transform& frame = player.BodyTransform();
    float frontZ = 0.0f, rearZ = 0.0f;
    int fronts = 0, rears = 0;
    for (int i = 0; i < n; ++i) {
        WheelState& w = wheels[static_cast<std::size_t>(i)];
        w.isFront = visual->IsFrontWheel(i);
        w.restLocal = frame.InverseTransformPoint(visual->GetWheelRestWorldPosition(i));
        // Copied before the shift to the rear axle below, so the pose stays relative to the body
        // origin and TickVisual has a usable position before the first physics step.
        w.poseLocalPosition = w.restLocal;
        if (w.isFront) {
            frontZ += w.restLocal.z;
            ++fronts;
        } else {
            rearZ += w.restLocal.z;
            ++rears;
        }
    }
    // With front wheels at z = 1.3 and rear wheels at -1.2, rearAxleZ is -1.2 and the wheelbase
    // 2.5. If either axle is missing, the wheelbase keeps its default of 1, and it never drops
    // below 0.5, because the steering formulas divide by it.
    rearAxleZ = rears > 0 ? rearZ / static_cast<float>(rears) : 0.0f;
    if (fronts > 0 && rears > 0) wheelbase = std::max(frontZ / static_cast<float>(fronts) - rearAxleZ, 0.5f);
    // From here restLocal.z is measured from the rear axle, the line on which the turning centre
    // lies. ConfigureWheel adds rearAxleZ back when it places the collider.
    for (WheelState& w : wheels) w.restLocal.z -= rearAxleZ;

    for (int i = 0; i < n; ++i) ConfigureWheel(i);
    if (!wheelColliders.empty())
        wheelColliders.front()->ConfigureVehicleSubsteps(SubstepSpeedThreshold, SubstepsBelow, SubstepsAbove);
    visual->ResetWheels();
}

// Fits the body's box to the model's body mesh but lifts its bottom to the highest wheel centre,
// so the wheels rather than the box meet the ground. A mesh from y = 0.1 to 1.3 with wheel centres
// at 0.35 gives a box 0.95 high, centred at 0.825. Without a box, a body part or a rig to measure
// with, nothing is changed.
void CarMovementBehavior::FitBodyBox(IVehicleHost& player)
{
    Platform::BoxCollider* box = player.BodyCollider();
    if (!box || !visual->Body()) return;
    const PlayerVisualRig* rig = player.VisualRig();
    const Platform::Bounds bounds = rig ? rig->GetLocalBounds(visual->Body()) : Platform::Bounds{};
    // A body without meshes has no box to fit; the authored one stays.
    if (!(bounds.extents.x > 0.0f) || !(bounds.extents.z > 0.0f)) return;
    float floor = 0.0f;
    const Platform::Transform& frame = player.BodyTransform();
    for (int i = 0; i < visual->WheelCount(); ++i)
        floor = std::max(floor, frame.InverseTransformPoint(visual->GetWheelRestWorldPosition(i)).y);
    const float bottom = std::max(bounds.min().y, floor);
    // A body lying wholly below the wheel centres would give a negative height; the box stays at
    // least 0.1 thick.
    const float height = std::max(bounds.max().y - bottom, 0.1f);
    box->SetCenter({bounds.center.x, bottom + height * 0.5f, bounds.center.z});
    box->SetSize({bounds.extents.x * 2.0f, height, bounds.extents.z * 2.0f});
}

// Reuses the colliders under the player when their number already matches the model, and otherwise
// replaces them all. Reuse is enough because ConfigureWheel rewrites radius, position, spring and
// friction anyway.
void CarMovementBehavior::BuildWheelColliders(IVehicleHost& player, int count)
{
    std::vector<Platform::WheelCollider*> existing;
    for (Platform::WheelCollider* wheel : player.BodyTransform().gameObject().GetComponentsInChildren<Platform::WheelCollider>(true))
        if (!wheel->IsDestroyRequested()) existing.push_back(wheel);
    if (static_cast<int>(existing.size()) == count) {
        wheelColliders = std::move(existing);
        return;
    }
    for (Platform::WheelCollider* wheel : existing) {
        Platform::GameObject& object = wheel->gameObject();
        // A collider on the player's own object loses just the component, since destroying the
        // object would take the player with it. Both branches switch the wheel off first because
        // destruction is a request that may be carried out later; until then IsDestroyRequested
        // keeps it out of the searches.
        if (&object == &player.BodyTransform().gameObject()) {
            wheel->SetEnabled(false);
            Platform::Object::Destroy(wheel);
        } else {
            object.SetActive(false);
            Platform::Object::Destroy(&object);
        }
    }
    wheelColliders.clear();
    wheelColliders.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Platform::GameObject* object = Platform::GameObject::Create("Wheel Collider " + std::to_string(i), &player.BodyTransform());
        object->SetLayer(player.BodyTransform().gameObject().layer());
        wheelColliders.push_back(object->AddComponent<Platform::WheelCollider>());
    }
    // Counts real rebuilds; the reuse path above returns before reaching it.
    ++wheelColliderBuilds;
}

// Sideways grip peaks at peakSlip and falls to slidingGrip once the tyre slips AsymptoteSlipFactor
// times as far. The peak argument scales the whole curve, which is how surface grip reaches the
// physics.
void CarMovementBehavior::SetTyreGrip(Platform::WheelCollider& wheel, float peak) const
{
    wheel.SetSidewaysFriction({settings.peakSlip, 1.0f, settings.peakSlip * AsymptoteSlipFactor, settings.slidingGrip, peak});
}

// Needs wheels, wheelColliders and rearAxleZ filled in by SetUpVehicle, and divides the car's mass
// by the wheel count.
void CarMovementBehavior::ConfigureWheel(int index)
{
    Platform::WheelCollider& wheel = *wheelColliders[static_cast<std::size_t>(index)];
    WheelState& state = wheels[static_cast<std::size_t>(index)];
    const int n = static_cast<int>(wheels.size());
    // A reused collider may have been switched off by OnExit or DropWheelColliders.
    if (!wheel.gameObject().activeSelf()) wheel.gameObject().SetActive(true);
    wheel.SetEnabled(true);
    wheel.SetMass(settings.wheelMass);
    const float radius = visual->GetWheelRadius(index);
    wheel.SetRadius(radius);
    wheel.SetSuspensionDistance(settings.suspensionTravel);
    // The application point is measured from the bottom of the wheel: the radius puts it at the
    // wheel centre.
    wheel.SetForceAppPointDistance(radius);
    // Spring and damper are derived from a frequency and a damping ratio, so they follow the mass.
    // At 2 Hz with 300 kg per wheel, omega is 12.57 and the spring about 47,400 N/m; a damping
    // ratio of 0.5 then gives a damper of about 3,770 N s/m.
    const float omega = 2.0f * Pi * settings.suspensionFrequency;
    const float cornerMass = settings.mass / static_cast<float>(n);
    Platform::JointSpring spring;
    spring.spring = omega * omega * cornerMass;
    spring.damper = 2.0f * settings.suspensionDamping * std::sqrt(cornerMass * spring.spring);
    spring.targetPosition = 0.5f;
    wheel.SetSuspensionSpring(spring);
    // Under its static load the wheel then sits at its model position with the spring at mid travel.
    const float lift = omega > 0.0f ? settings.suspensionTravel * 0.5f + Platform::Physics::gravity().y / (omega * omega)
                                    : settings.suspensionTravel * 0.5f;
    // Gravity is negative, so lift is half the travel less the sag under load: with 0.2 m of
    // travel, 2 Hz and gravity of 9.81, that is 0.1 - 0.062, about 0.04 m above the model's wheel.
    Platform::Vector3 local = state.restLocal;
    local.z += rearAxleZ;
    local += WorldUp * lift;
    wheel.transform().SetLocalPosition(local);
    wheel.transform().SetLocalRotation(Platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    wheel.SetForwardFriction({0.4f, 1.0f, 0.8f, 0.5f, 1.0f});
    SetTyreGrip(wheel, grip);
    wheel.SetSteerAngle(0.0f);
    state.gripMultiplier = 1.0f;
    state.resistanceMultiplier = 1.0f;
    state.steer = 0.0f;
    state.spin = 0.0f;
}

// ---- physics step -------------------------------------------------------------------------

const SurfaceSettings* CarMovementBehavior::FindSurface(SurfaceType type) const
{
    // The first matching entry wins. Callers treat null as a plain surface, with multipliers of 1
    // and no dust.
    for (const SurfaceSettings& entry : surfaces)
        if (entry.surfaceType == type) return &entry;
    return nullptr;
}

// Answers for any given speed with the mean grip of the latest physics step.
CarMovementBehavior::SteeringLimits CarMovementBehavior::GetSteeringLimits(float forwardSpeed) const
{
    return GetSteeringLimits(forwardSpeed, meanGripMultiplier);
}

// The normal lock is the smallest of three limits: one that shrinks with speed, one set by tyre
// grip and one set by the allowed turn rate. The drift lock leaves out the turn rate limit and
// uses its own share of grip, but never falls below the normal lock.
CarMovementBehavior::SteeringLimits CarMovementBehavior::GetSteeringLimits(float fs, float meanGrip) const
{
    SteeringLimits limits;
    const float a = meanGrip * grip * std::abs(Platform::Physics::gravity().y);
    const float absFs = std::abs(fs);
    // The lock is halved when the speed equals steerFalloffSpeed.
    limits.speedLock = settings.maxSteerAngle / (1.0f + absFs / std::max(settings.steerFalloffSpeed, 1e-3f));
    // q is the tangent of the steering angle at which cornering would use all the grip a, from v^2
    // / R = a and tan(angle) = wheelbase / R. With a wheelbase of 2.5, a = 9.81 and 10 m/s, q is
    // 0.245, or about 13.8 degrees at full usage. The floor under the squared speed keeps a
    // standing car from dividing by zero.
    const float q = wheelbase * a / std::max(fs * fs, 0.01f * settings.minTurnSpeed * settings.minTurnSpeed);
    limits.gripLock = std::atan(q * settings.steerGripUsage) * RadToDeg;
    // From yaw rate = speed x tan(angle) / wheelbase: 90 degrees per second at 10 m/s with a
    // wheelbase of 2.5 allows about 21.4 degrees. Below fullTurnSpeed this limit stays constant,
    // so the car turns more slowly there.
    limits.rateLock = std::atan(wheelbase * settings.maxTurnRate * DegToRad / std::max(std::max(absFs, settings.fullTurnSpeed), 1e-3f)) * RadToDeg;
    limits.normalMax = std::min({limits.speedLock, limits.gripLock, limits.rateLock});
    limits.driftMax = std::max(limits.normalMax, std::min(limits.speedLock, std::atan(q * settings.driftGripUsage) * RadToDeg));
    return limits;
}

// Full braking up to lowSpeedBrakeSpeed, fading to none at twice that speed: with 2 m/s authored,
// 3 m/s gives 0.5.
float CarMovementBehavior::LowSpeedBrakeShare(float speed) const
{
    const float full = settings.lowSpeedBrakeSpeed;
    if (!(settings.lowSpeedBrake > 0.0f)) return 0.0f;
    if (!(full > 0.0f)) return 0.0f;
    return Platform::Mathf::Clamp01((2.0f * full - speed) / full);
}

float CarMovementBehavior::TargetSteerAngle(float stickX, const SteeringLimits& limits) const
{
    const float stick = Platform::Mathf::Clamp(stickX, -1.0f, 1.0f);
    const float d = std::abs(stick);
    // A centred stick never steers, whatever threshold was authored (0 or below included).
    if (!(d > 0.0f)) return 0.0f;
    const float threshold = settings.driftStickThreshold;
    float angle;
    // Two straight pieces meet at the threshold. With a threshold of 0.8, a normal lock of 10 and
    // a drift lock of 20 degrees, a stick at 0.4 gives 5 and at 0.9 gives 15. A threshold of 0 or
    // below always takes the first branch, so the division in the second is never by zero.
    if (d > threshold)
        angle = limits.normalMax + (limits.driftMax - limits.normalMax) * Platform::Mathf::Clamp01((d - threshold) / std::max(1.0f - threshold, 0.01f));
    else
        angle = d / threshold * limits.normalMax;
    return stick < 0.0f ? -angle : angle;
}

// Contacts are read first because grip sets both the resistance and this step's steering limits;
// the steering angle must in turn be settled before the wheels are turned and YawAssist reads it.
void CarMovementBehavior::TickMovement(IVehicleHost& player)
{
    if (VisualChanged(player)) SetUpVehicle(player);
    if (wheelColliders.empty()) return;
    Platform::Rigidbody* body = player.GetRigidbody();
    if (!body) return;

    if (body->interpolation() != Platform::RigidbodyInterpolation::Interpolate)
        body->SetInterpolation(Platform::RigidbodyInterpolation::Interpolate);
    const float dt = Platform::Time::fixedDeltaTime();
    const Platform::Vector3 v = body->velocity();
    const Platform::Quaternion rotation = body->rotation();
    const Platform::Vector3 forward = rotation * Platform::Vector3(0.0f, 0.0f, 1.0f);
    const Platform::Vector3 right = rotation * Platform::Vector3(1.0f, 0.0f, 0.0f);
    const Platform::Vector3 up = rotation * WorldUp;
    const float fs = glm::dot(v, forward);
    const float ls = glm::dot(v, right);
    const float s = glm::length(v);
    const int n = static_cast<int>(wheels.size());

    // Surfaces under the wheels.
    const float k = Platform::Mathf::Clamp01(1.0f - std::exp(-dt / std::max(settings.surfaceBlendTime, 0.001f)));
    int grounded = 0, groundedRear = 0;
    float dustSum = 0.0f;
    Platform::Color groundDustColor{};
    float gripSum = 0.0f, resistanceSum = 0.0f;
    for (int i = 0; i < n; ++i) {
        WheelState& w = wheels[static_cast<std::size_t>(i)];
        Platform::WheelCollider& collider = *wheelColliders[static_cast<std::size_t>(i)];
        Platform::WheelHit hit;
        if (collider.GetGroundHit(hit)) {
            // Kept while the wheel is in the air, where GetTrackContacts still reports it. The
            // surface and the blended multipliers hold their last values too.
            w.lastGroundPoint = hit.point;
            w.onTerrain = dynamic_cast<Platform::TerrainCollider*>(hit.collider) != nullptr;
            w.surface = surfaceResolver.Resolve(surfaceDatabase.get(), hit.collider, hit.point);
            const SurfaceSettings* entry = FindSurface(w.surface);
            // Closes a fixed share of the gap per step, so crossing a surface edge does not jolt
            // the car. With a step of 0.02 s and a blend time of 0.2 s, k is about 0.095, and a
            // move from grip 1 to 0.5 starts with 0.95.
            w.gripMultiplier += ((entry ? entry->gripMultiplier : 1.0f) - w.gripMultiplier) * k;
            w.resistanceMultiplier += ((entry ? entry->resistanceMultiplier : 1.0f) - w.resistanceMultiplier) * k;
            ++grounded;
            if (!w.isFront) ++groundedRear;
            if (entry) {
                dustSum += entry->dustAmount;
                // Dust amounts are summed for an average, but the colour is simply that of the
                // last grounded wheel with a surface entry.
                groundDustColor = entry->dustColor;
            }
        } else {
            w.onTerrain = false;
        }
        SetTyreGrip(collider, w.gripMultiplier * grip);
        gripSum += w.gripMultiplier;
        resistanceSum += w.resistanceMultiplier;
    }
    // Averages all wheels, airborne ones included. n is above zero here because the empty list
    // returned earlier.
    meanGripMultiplier = gripSum / static_cast<float>(n);
    const float meanResistance = resistanceSum / static_cast<float>(n);

    // Rolling resistance, the low-speed brake and air drag, never more than stops the car within
    // the step.
    if (s > 0.01f) {
        // Rolling resistance and the low-speed brake scale with the share of wheels touching: two
        // of four give half. Air drag acts in full even in a jump.
        const float contact = static_cast<float>(grounded) / static_cast<float>(n);
        float deceleration = contact * (meanResistance * rollingResistance + settings.lowSpeedBrake * LowSpeedBrakeShare(s)) + drag * s * s;
        // Without the cap, a slow car would be pushed backwards: at 0.1 m/s and a step of 0.02 s,
        // at most 5 m/s^2 is applied.
        deceleration = std::min(deceleration, s / dt);
        body->AddForce(-v / s * deceleration, Platform::ForceMode::Acceleration);
    }

    // Steering.
    const SteeringLimits limits = GetSteeringLimits(fs, meanGripMultiplier);
    const float stick = Platform::Mathf::Clamp(player.MoveValue().x, -1.0f, 1.0f);
    const float target = player.LimitTurn(forward, TargetSteerAngle(stick, limits));
    // Steering back, or across to the other side, uses centerSpeed; steering further out uses
    // steerSpeed. From 10 degrees, a target of 4 or -15 counts as towards the centre and 15 does
    // not.
    const bool towardsCentre = target * steerAngle < 0.0f || std::abs(target) < std::abs(steerAngle);
    const float rate = towardsCentre ? settings.centerSpeed : settings.steerSpeed;
    // The rate shrinks with the lock, so reaching it takes a similar time at any speed. With a
    // maximum of 30 degrees, a drift lock of 10 and a rate of 90, the wheels move at 30 degrees
    // per second.
    const float step = dt * std::max(limits.driftMax, 1.0f) * rate / std::max(settings.maxSteerAngle, 1e-3f);
    steerAngle = Platform::Mathf::MoveTowards(steerAngle, target, step);

    // Ackermann: every front wheel points at the one turning centre on the rear axle line.
    const bool steering = std::abs(steerAngle) > 0.01f;
    // Signed, positive for a right turn. Angles under 0.01 degrees count as straight ahead, which
    // keeps the tangent away from zero.
    const float turnRadius = steering ? wheelbase / std::tan(steerAngle * DegToRad) : 0.0f;
    const Platform::Vector3 bodyPosition = body->position();
    const Platform::Quaternion inverseRotation = glm::inverse(rotation);
    for (int i = 0; i < n; ++i) {
        WheelState& w = wheels[static_cast<std::size_t>(i)];
        Platform::WheelCollider& collider = *wheelColliders[static_cast<std::size_t>(i)];
        // The inner wheel turns more sharply. At 20 degrees with a wheelbase of 2.5 the radius is
        // 6.87, so front wheels at x = 0.7 and -0.7 get about 22.1 and 18.3 degrees.
        w.steer = steering && w.isFront ? std::atan(wheelbase / (turnRadius - w.restLocal.x)) * RadToDeg : 0.0f;
        collider.SetSteerAngle(w.steer);
        Platform::Vector3 position;
        Platform::Quaternion poseRotation;
        collider.GetWorldPose(position, poseRotation);
        // Stored relative to the physics body, so TickVisual can attach the wheels to the
        // transform as it stands in that frame.
        w.poseLocalPosition = inverseRotation * (position - bodyPosition);
        w.poseLocalRotation = inverseRotation * poseRotation;
        // One revolution per minute is 6 degrees per second, so 60 rpm over 0.02 s adds 7.2
        // degrees.
        w.spin = Platform::Mathf::Repeat(w.spin + dt * collider.rpm() * 6.0f, 360.0f);
    }

    // Yaw help on the ground, yaw control in the air.
    const Platform::Vector3 centerOfMass = body->worldCenterOfMass();
    if (grounded > 0) {
        YawAssist(*body, fs, up);
    } else {
        Platform::RaycastHit hit;
        // Air control waits until nothing lies within airClearance below the centre of mass, so a
        // short hop over a bump does not switch it on.
        if (!Platform::Physics::Raycast(centerOfMass, WorldDown, hit, settings.airClearance, Platform::Layers::AllLayers,
                                        Platform::QueryTriggerInteraction::Ignore, body))
            AirControl(player, *body, forward, up, stick);
    }

    // On the roof (or the side) too long: the run ends.
    if (up.y < FlippedUp) {
        ++flippedSteps;
        if (flippedSteps >= Platform::Time::FixedStepsFor(settings.flippedFailTime) && player.State() == CharacterState::Launched)
            player.FinishRun();
    } else {
        flippedSteps = 0;
    }

    // Effects.
    const float speedShare = Platform::Mathf::Clamp01(s / std::max(settings.dustFullSpeed, 1e-3f));
    if (grounded == 0) {
        dustAmount = 0.0f;
    } else {
        const float slideShare = Platform::Mathf::Clamp01(std::abs(ls) / std::max(settings.dustFullSlide, 1e-3f));
        // Speed alone raises at most 0.6 of the surface's dust; sliding supplies the rest, up to
        // the full amount.
        dustAmount = dustSum / static_cast<float>(grounded) * Platform::Mathf::Clamp01(0.6f * speedShare + slideShare);
    }
    dustColor = groundDustColor;
    isSkidding = groundedRear > 0 && std::abs(ls) > settings.skidSlideSpeed;
    sparksAmount = 0.0f;
    // Sparks need both a strongly tilted body and something close below it, so a car rolling over
    // high in the air gives none.
    if (up.y < ScrapeUp) {
        Platform::RaycastHit hit;
        if (Platform::Physics::Raycast(centerOfMass, WorldDown, hit, ScrapeProbeDistance, Platform::Layers::AllLayers,
                                       Platform::QueryTriggerInteraction::Ignore, body))
            sparksAmount = speedShare;
    }
}

// Pushes the yaw rate towards the one the steering geometry asks for: 20 degrees at 10 m/s with a
// wheelbase of 2.5 is about 1.46 rad/s. The correction is capped at steerYawAssist in both
// directions. In reverse the speed is negative, so the wanted turn flips with it.
void CarMovementBehavior::YawAssist(Platform::Rigidbody& body, float forwardSpeed, Platform::Vector3 up)
{
    if (settings.steerYawAssist <= 0.0f) return;
    const float desired = std::tan(steerAngle * DegToRad) * forwardSpeed / wheelbase;
    const float current = glm::dot(body.angularVelocity(), up);
    const float acceleration =
        Platform::Mathf::Clamp((desired - current) * settings.steerYawResponse, -settings.steerYawAssist, settings.steerYawAssist);
    body.AddTorque(up * acceleration, Platform::ForceMode::Acceleration);
}

void CarMovementBehavior::AirControl(IVehicleHost& player, Platform::Rigidbody& body, Platform::Vector3 forward, Platform::Vector3 up,
                                     float stick)
{
    const float u = player.LimitTurn(forward, stick);
    const float r = glm::dot(body.angularVelocity(), up);
    // Input and damping trade places: a full stick gives pure acceleration, and a centred one just
    // slows the spin.
    const float acceleration = u * settings.airYawAcceleration - (1.0f - std::abs(u)) * r * settings.airYawDamping;
    // The input may brake a fast spin but never spin it up further.
    if (!(acceleration * r > 0.0f && std::abs(r) >= settings.airMaxSpinRate))
        body.AddTorque(up * acceleration, Platform::ForceMode::Acceleration);

    // The flight bends with the heading: the sideways part of the flat velocity decays while its
    // size is kept, so yawing in the air steers the jump and the landing costs no speed.
    if (settings.airVelocityAlign <= 0.0f) return;
    const Platform::Vector3 v = body.velocity();
    const Platform::Vector3 flat{v.x, 0.0f, v.z};
    Platform::Vector3 heading{forward.x, 0.0f, forward.z};
    const float flatSpeed = glm::length(flat), headingLength = glm::length(heading);
    if (flatSpeed < 0.5f || headingLength < 0.1f) return;
    heading /= headingLength;
    // Only while the car points along its flight: a car flying backwards keeps its course.
    if (glm::dot(flat, heading) <= 0.0f) return;
    const float k = Platform::Mathf::Clamp01(settings.airVelocityAlign * Platform::Time::fixedDeltaTime());
    const Platform::Vector3 along = heading * glm::dot(flat, heading);
    Platform::Vector3 bent = flat + (along - flat) * k;
    // Restores the flat speed lost in bending. A flat velocity of x = 6, z = 8 with a heading
    // along z and k = 0.5 bends to 3 and 8, then scales to about 3.5 and 9.4, still 10 m/s.
    bent *= flatSpeed / std::max(glm::length(bent), 1e-4f);
    // The vertical speed is passed through, so air steering does not change the height of a jump.
    body.SetVelocity({bent.x, v.y, bent.z});
}

// ---- frame, exit, tracks ------------------------------------------------------------------

void CarMovementBehavior::TickVisual(IVehicleHost& player)
{
    // Checked here as well because a frame can be drawn after a model change but before the next
    // physics step, when visual may point to a destroyed model.
    if (VisualChanged(player)) SetUpVehicle(player);
    if (!visual) return;
    const Platform::Transform& frame = player.BodyTransform();
    const int n = std::min(static_cast<int>(wheels.size()), visual->WheelCount());
    // While nothing looks, the wheels' turns wait for whatever measures the model (the rig's fit).
    const Platform::RenderSystem* render = Platform::RenderSystem::Current();
    const bool drawn = render && render->Watched();
    for (int i = 0; i < n; ++i) {
        const WheelState& w = wheels[static_cast<std::size_t>(i)];
        const Platform::Vector3 at = frame.position() + frame.rotation() * w.poseLocalPosition;
        if (drawn)
            visual->SetWheelPose(i, at, w.steer, w.spin);
        else
            visual->HoldWheelPose(i, at, w.steer, w.spin);
    }
    PushEffects();
}

float CarMovementBehavior::FlippedTime() const { return static_cast<float>(flippedSteps) * Platform::Time::fixedDeltaTime(); }

// The colliders are switched off, not destroyed, so they stop carrying the body and can serve a
// later set-up.
void CarMovementBehavior::OnExit(IVehicleHost& player)
{
    owner = &player;
    for (Platform::WheelCollider* wheel : wheelColliders)
        if (wheel) wheel->SetEnabled(false);
    ClearEffects();
    PushEffects();
}

void CarMovementBehavior::ClearEffects()
{
    dustAmount = 0.0f;
    dustColor = Platform::Color{};
    sparksAmount = 0.0f;
    isSkidding = false;
}

void CarMovementBehavior::PushEffects()
{
    // Only a model that is still alive: a destroyed one may have been replaced at its address.
    if (visual && setUpForRef) visual->UpdateEffects(dustAmount, dustColor, sparksAmount, isSkidding);
}

// Fills the span with rear wheels, plus front ones when allWheelTracks is set, and returns how
// many entries were written; a short span cuts the list. A wheel in the air keeps its place, with
// its last ground point and IsOnTerrain false, so entries do not shift between wheels.
int CarMovementBehavior::GetTrackContacts(IVehicleHost& player, std::span<TrackContact> contacts)
{
    const VehicleVisualBehavior* active = player.ActiveVisual();
    const float width = active ? active->trackWidth : 0.0f;
    int written = 0;
    for (std::size_t i = 0; i < wheels.size() && written < static_cast<int>(contacts.size()); ++i) {
        const WheelState& w = wheels[i];
        if (w.isFront && !settings.allWheelTracks) continue;
        Platform::WheelHit hit;
        const bool hasHit = i < wheelColliders.size() && wheelColliders[i]->GetGroundHit(hit);
        TrackContact& contact = contacts[static_cast<std::size_t>(written++)];
        contact.Point = hasHit ? hit.point : w.lastGroundPoint;
        contact.IsOnTerrain = hasHit && dynamic_cast<Platform::TerrainCollider*>(hit.collider) != nullptr;
        contact.Width = width;
    }
    return written;
}

// ---- queries ------------------------------------------------------------------------------

Platform::WheelCollider* CarMovementBehavior::GetWheelCollider(int index) const
{
    return index >= 0 && index < static_cast<int>(wheelColliders.size()) ? wheelColliders[static_cast<std::size_t>(index)] : nullptr;
}

// Null for an index out of range, which the accessors below turn into neutral values such as a
// multiplier of 1. The pointer holds only until the next set-up refills wheels.
const CarMovementBehavior::WheelState* CarMovementBehavior::WheelAt(int index) const
{
    return index >= 0 && index < static_cast<int>(wheels.size()) ? &wheels[static_cast<std::size_t>(index)] : nullptr;
}

bool CarMovementBehavior::IsFrontWheel(int index) const { return WheelAt(index) && WheelAt(index)->isFront; }
float CarMovementBehavior::WheelSteer(int index) const { return WheelAt(index) ? WheelAt(index)->steer : 0.0f; }
float CarMovementBehavior::WheelSpin(int index) const { return WheelAt(index) ? WheelAt(index)->spin : 0.0f; }
float CarMovementBehavior::WheelGripMultiplier(int index) const { return WheelAt(index) ? WheelAt(index)->gripMultiplier : 1.0f; }
float CarMovementBehavior::WheelResistanceMultiplier(int index) const
{
    return WheelAt(index) ? WheelAt(index)->resistanceMultiplier : 1.0f;
}
SurfaceType CarMovementBehavior::WheelSurface(int index) const { return WheelAt(index) ? WheelAt(index)->surface : SurfaceType::Normal; }
// The z is measured from the rear axle, not from the body origin.
Platform::Vector3 CarMovementBehavior::WheelRestLocal(int index) const
{
    return WheelAt(index) ? WheelAt(index)->restLocal : Platform::Vector3(0.0f);
}

} // namespace Kestova
