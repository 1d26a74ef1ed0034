/*
 * Runs the player's body through aim, launch, driving, sinking and finish, and keeps its vehicle
 * behaviour, model, capsule and camera target in step. The body is kinematic until Launch makes it
 * dynamic, and FinishRun freezes it again. While launched, each physics step probes the ground,
 * lets the active behaviour move the body, then applies course brake, rocket and stop check to the
 * resulting velocity. Behaviours are owned by the default and swapped slots, activeBehavior merely
 * points at one of them, and replaced ones are parked until a later tick. ResetToStart prepares
 * the next run.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "economy/upgrades/BaseUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/launch/IMoveInput.h"
#include "game/player/IWaterVolume.h"
#include "game/player/MovementBehavior.h"
#include "game/player/VehicleData.h"
#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;
namespace Mathf = Platform::Mathf;
namespace QM = Platform::QuaternionMath;
namespace VM = Platform::VectorMath;

namespace {

// The player that woke last. Clearing it is conditional on still being that player, so a late
// teardown of an old player does not wipe out its successor.
PlayerController* instance = nullptr;

const Vector3 WorldUp{0.0f, 1.0f, 0.0f};
const Vector3 WorldDown{0.0f, -1.0f, 0.0f};

// Float sums of the fixed step drift by a few ulps; the stop timer should fire on the step whose
// nominal sum reaches the delay.
constexpr float StopTimerTolerance = 1e-5f; // s

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

} // namespace

PlayerController::PlayerController() = default;

// Both tweens hold callbacks that capture this object, so they have to be stopped before it goes
// away.
PlayerController::~PlayerController()
{
    sinkTweenCase.Kill();
    effectFlashTweenCase.Kill();
    if (instance == this)
        instance = nullptr;
}

PlayerController* PlayerController::Instance() { return instance; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void PlayerController::Awake()
{
    instance = this;
    awoken = true;
    body = GetComponent<Platform::Rigidbody>();
    if (body)
        body->SetIsKinematic(true);
    else
        Platform::Debug::LogError("[PlayerController]: Rigidbody missing on the player object.");

    capsule = GetComponent<Platform::CapsuleCollider>();
    if (capsule) {
        Platform::GameObject* sphereObject = Platform::GameObject::Create("Ground Sphere", &transform());
        sphereObject->SetLayer(gameObject().layer());
        groundSphere = sphereObject->AddComponent<Platform::SphereCollider>();
        groundSphere->SetRadius(capsule->radius());
        // The centre sits one radius up, so the sphere's lowest point is at the body's origin,
        // while FitCapsule keeps the capsule itself raised by CapsuleGroundLift.
        groundSphere->SetCenter({0.0f, capsule->radius(), 0.0f});
        groundSphere->SetSharedMaterial(capsule->sharedMaterial());
        // Passes the capsule's present top, so the refit lifts its bottom and keeps its top: a
        // centre of 0.9 and a height of 1.8 give a top of 1.8.
        FitCapsule(capsule->center().y + capsule->height() * 0.5f);
    }

    if (characterVisual)
        characterRestRotation = characterVisual->localRotation();
    if (visualAnchor)
        visualAnchorRestPosition = visualAnchor->localPosition();

    cameraTarget = &Platform::GameObject::Create("Camera Target", &transform())->transform();

    activeVisual = defaultVisualRoot ? defaultVisualRoot->gameObject().GetComponent<VehicleVisualBehavior>() : nullptr;

    if (!defaultVehicle) {
        Platform::Debug::LogError("[PlayerController]: defaultVehicle not assigned.");
        return;
    }
    CreateDefaultBehavior();
}

void PlayerController::Start() { ApplyPermanentUpgradeVisual(); }

void PlayerController::OnDestroy()
{
    sinkTweenCase.Kill();
    effectFlashTweenCase.Kill();
    if (instance == this)
        instance = nullptr;
}

void PlayerController::FixedUpdate()
{
    // Behaviours replaced during an earlier tick are destroyed here, when none of their own
    // methods is still running.
    retiredBehaviors.clear();
    const float dt = Platform::Time::fixedDeltaTime();
    ProbeGround();
    // The branch is chosen from the state at the start of the step. If the behaviour changes it
    // midway, sinking waits for the next step, and the brake and rocket steps check the live state
    // themselves.
    const CharacterState stepState = state;
    if (stepState == CharacterState::Sinking) {
        SinkStep(dt);
    } else if (stepState == CharacterState::Launched) {
        if (activeBehavior)
            activeBehavior->TickMovement(*this);
        CourseBrakeStep(dt);
        RocketStep(dt);
        // A behaviour that ended the run itself (a flip, a crash) must not have it ended twice.
        if (state == CharacterState::Launched)
            StopCheck(dt);
    }
    // Recorded last, after all the velocity changes of this step, so that BreakThrough can bring
    // back the speed the body had before a collision slowed it.
    preStepVelocity = Velocity();
}

void PlayerController::Update()
{
    retiredBehaviors.clear();
    if (!activeBehavior)
        return;
    // The visuals keep ticking after a finish on land, but stop once the run has ended in water.
    if (state == CharacterState::Launched || (state == CharacterState::Finished && !inWater))
        activeBehavior->TickVisual(*this);
}

void PlayerController::LateUpdate() { UpdateCameraTarget(Platform::Time::deltaTime()); }

void PlayerController::OnCollisionEnter(const Platform::Collision& collision)
{
    if (state != CharacterState::Launched)
        return;
    // Solid breakables (a later course piece) get the first say here once they exist.
    if (activeBehavior)
        activeBehavior->OnCollision(*this, collision);
}

// ---------------------------------------------------------------------------------------------
// Body access: while dynamic the body's physics pose, else the transform (a kinematic body that
// was just placed has not been stepped yet).

Vector3 PlayerController::BodyPosition() const
{
    return body && !body->isKinematic() ? body->position() : transform().position();
}

Quaternion PlayerController::BodyRotation() const
{
    return body && !body->isKinematic() ? body->rotation() : transform().rotation();
}

Vector3 PlayerController::Velocity() const { return body ? body->velocity() : Vector3(0.0f); }

void PlayerController::SetVelocity(Vector3 value)
{
    if (body)
        body->SetVelocity(value);
}

// A missing body counts as kinematic, which makes the steps and speed changes guarded by this do
// nothing instead of needing their own null checks.
bool PlayerController::IsKinematic() const { return !body || body->isKinematic(); }

// ---------------------------------------------------------------------------------------------
// Physics step pieces

void PlayerController::ProbeGround()
{
    // The ray starts GroundProbeHeight above the body and is longer by the same amount, so it
    // still reaches exactly groundCheckDistance below the body while not starting inside the
    // ground.
    const Vector3 origin = BodyPosition() + WorldUp * GroundProbeHeight;
    Platform::RaycastHit hit;
    if (Platform::Physics::Raycast(origin, WorldDown, hit, groundCheckDistance + GroundProbeHeight, groundMask,
                                   Platform::QueryTriggerInteraction::Ignore, body)) {
        grounded = true;
        groundCollider = hit.collider;
        groundMaterial = hit.collider ? hit.collider->sharedMaterial() : nullptr;
        groundPoint = hit.point;
        groundNormal = hit.normal;
    } else {
        // groundPoint is left as it was on purpose of the track contacts, which stay at the last
        // ground hit while airborne. The normal falls back to straight up so that it remains
        // usable.
        grounded = false;
        groundCollider.Reset();
        groundMaterial = nullptr;
        groundNormal = WorldUp;
    }
}

void PlayerController::SinkStep(float dt)
{
    if (IsKinematic())
        return;
    // Closes the share k of the gap to a straight-down sink velocity, so sideways motion fades as
    // well. With k = 0.1 and a sink speed of 2, a velocity of (10, 0, 0) becomes (9, -0.2, 0).
    const float k = Mathf::SmoothingShare(waterDrag, dt);
    const Vector3 v = Velocity();
    SetVelocity(v + (WorldDown * waterSinkSpeed - v) * k);
}

void PlayerController::CourseBrakeStep(float dt)
{
    if (state != CharacterState::Launched || IsKinematic())
        return;
    const Vector3 v = Velocity();
    const float s = glm::length(v);
    // Protects both divisions below: by the speed when normalising, and by the width of the angle
    // range when soft and maximum angle are equal, in which case there is no course brake.
    if (s < 0.01f || courseSoftAngle == courseMaxAngle)
        return;
    // The brake grows linearly between the two angles. With a soft angle of 30 and a maximum of
    // 50, heading 40 degrees off course gives 0.5; at a courseBrake of 10 and a 0.02 s step that
    // takes 0.1 m/s.
    float b = (std::abs(GetCourseAngle(v)) - courseSoftAngle) / (courseMaxAngle - courseSoftAngle);
    if (b <= 0.0f)
        return;
    b = std::min(b, 1.0f);
    // Reduces the length of the velocity and keeps its direction. The floor at 0 stops the brake
    // from pushing the body backwards.
    const float speed = std::max(s - b * courseBrake * dt, 0.0f);
    SetVelocity(v / s * speed);
}

void PlayerController::RocketStep(float dt)
{
    if (rocketSpeed <= 0.0f || state != CharacterState::Launched || IsKinematic())
        return;
    const Vector3 v = Velocity();
    const float s = glm::length(v);
    const Vector3 forward = BodyRotation() * Vector3(0.0f, 0.0f, 1.0f);
    // A body moving backwards relative to its nose has its velocity turned to the nose at once. At
    // standstill the dot product is 0, so the forward branch also avoids dividing by a speed of 0.
    const Vector3 direction = glm::dot(v, forward) > 0.0f ? v / s : forward;
    // Approaches rocketSpeed from either side, so a body that is already faster is slowed down to
    // it.
    SetVelocity(direction * Mathf::MoveTowards(s, rocketSpeed, RocketAcceleration * dt));
}

void PlayerController::StopCheck(float dt)
{
    const Vector3 v = Velocity();
    // Rolling back needs both a velocity against the course beyond rollBackSpeed and a heading
    // outside the maximum angle. It counts as stopped even when the speed is high.
    const bool rollingBack = glm::dot(v, courseForward) < -rollBackSpeed && std::abs(GetCourseAngle(v)) > courseMaxAngle;
    if (Speed() <= stopSpeedThreshold || rollingBack) {
        stoppedTimer += dt;
        if (stoppedTimer >= stopCheckDelay - StopTimerTolerance)
            FinishRun();
    } else {
        // The delay must pass without a break: a single step at speed starts it over.
        stoppedTimer = 0.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Run cycle

void PlayerController::ResetToStart(Vector3 position, Quaternion rotation)
{
    // Made kinematic before being placed, so BodyPosition and BodyRotation read the new transform
    // pose. Interpolation stays off until Launch turns it on again.
    if (body) {
        body->SetIsKinematic(true);
        body->SetInterpolation(Platform::RigidbodyInterpolation::None);
    }
    sinkTweenCase.Kill();
    if (inWater) {
        inWater = false;
        if (body)
            body->SetUseGravity(true);
    }
    // Stopping a thrown rider and re-enabling the colliders belongs to the ejection (not built).

    transform().SetPositionAndRotation(position, rotation);
    if (body) {
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
    aimRestPosition = position;
    aimRestRotation = rotation;

    const Vector3 forward = Flat(rotation * Vector3(0.0f, 0.0f, 1.0f));
    // The test is on the squared length, so a rotation whose forward is within about 0.1 of
    // vertical has no usable heading and the previous course is kept.
    if (glm::dot(forward, forward) > 0.01f)
        courseForward = glm::normalize(forward);

    stoppedTimer = 0.0f;
    state = CharacterState::Idle;

    // Must come before CreateDefaultBehavior, which makes the default active: after that
    // ApplyRevert would find nothing to exit. It also restores the default model before the fresh
    // behaviour is entered.
    if (vehicleRevertPending) {
        vehicleRevertPending = false;
        ApplyRevert();
    }
    CreateDefaultBehavior();
}

void PlayerController::BeginAim() { state = CharacterState::Aiming; }

void PlayerController::SetAimPull(Vector3 offset, Quaternion rotation)
{
    if (state != CharacterState::Aiming)
        return;
    // The offset is applied to the stored rest pose and not to the present one, so repeated calls
    // during a drag do not add up and CancelAim can return exactly.
    transform().SetPositionAndRotation(aimRestPosition + offset, rotation);
    if (body) {
        body->SetPosition(aimRestPosition + offset);
        body->SetRotation(rotation);
    }
}

void PlayerController::CancelAim()
{
    transform().SetPositionAndRotation(aimRestPosition, aimRestRotation);
    if (body) {
        body->SetPosition(aimRestPosition);
        body->SetRotation(aimRestRotation);
    }
    state = CharacterState::Idle;
}

void PlayerController::Launch(Vector3 launchVelocity)
{
    // Rebuilds the default behaviour so that values read in CreateBehavior, such as the car's
    // upgrade stage, are current at launch. A vehicle swapped in before the launch is kept.
    if (activeBehavior == defaultBehavior.get() && currentVehicle == defaultVehicle)
        CreateDefaultBehavior();

    launchPosition = transform().position();
    // Together with launchPosition this is the axis DistanceTraveled measures along. Height is
    // dropped, so a steep launch does not shorten the distance.
    launchForward = VM::Normalize(Flat(launchVelocity));
    stoppedTimer = 0.0f;

    // Keeps the yaw and drops the pitch and roll left over from the aim pose, so the run starts
    // upright.
    const float yaw = QM::EulerAngles(transform().rotation()).y;
    const Quaternion upright = QM::Euler(0.0f, yaw, 0.0f);
    transform().SetRotation(upright);
    if (body) {
        body->SetRotation(upright);
        // The body turns dynamic before it receives the launch velocity; FinishRun mirrors this by
        // clearing the velocity before it makes the body kinematic.
        body->SetIsKinematic(false);
        body->SetInterpolation(Platform::RigidbodyInterpolation::Interpolate);
        body->SetVelocity(launchVelocity);
    }
    state = CharacterState::Launched;
}

void PlayerController::FinishRun()
{
    // Set first, so a Fail call from a subscriber of the event below finds the run over and does
    // not end it twice.
    state = CharacterState::Finished;
    // A run ended some other way while sinking must not be finished a second time by the splash.
    sinkTweenCase.Kill();
    if (body) {
        if (!body->isKinematic())
            body->SetVelocity(Vector3(0.0f));
        body->SetIsKinematic(true);
    }
    // Raised last, when state and body are settled, so a subscriber may reset the run without this
    // method overwriting the result.
    OnRunFinished.Invoke();
}

void PlayerController::Fail()
{
    if (state == CharacterState::Launched)
        FinishRun();
}

void PlayerController::Crash(Platform::Collider* /*obstacle*/)
{
    // Throwing the rider off needs the ejection component, which this build does not have; the
    // rules say a crash without it is ignored and the run goes on.
    if (state != CharacterState::Launched)
        return;
}

void PlayerController::EnterWater(IWaterVolume& volume)
{
    if (state != CharacterState::Launched)
        return;
    // Changed before anything else, so touching a second volume, or the same one again, is turned
    // away by the check above.
    state = CharacterState::Sinking;
    inWater = true;
    waterDrag = volume.Drag();
    waterSinkSpeed = volume.SinkSpeed();
    const Vector3 position = BodyPosition();
    // The splash point lies on the water surface above or below the body. RunEndPosition returns
    // it from here on, so drifting while sinking does not change the distance.
    splashPosition = {position.x, volume.SurfaceHeight(), position.z};
    // With gravity on, the body would fall past the sink speed that SinkStep steers towards.
    // ResetToStart switches it back on.
    if (body)
        body->SetUseGravity(false);
    OnSplashed.Invoke(splashPosition);
    // A subscriber may already have ended or reset the run.
    if (state != CharacterState::Sinking)
        return;
    sinkTweenCase.Kill();
    // The stop check does not run while sinking, so this delayed call is what ends the run after a
    // splash.
    sinkTweenCase = Platform::TweenService::DelayedCall(volume.FinishDelay(), [this] { FinishRun(); }, false);
}

void PlayerController::ReachFinish(Vector3 crossPoint)
{
    if (state != CharacterState::Launched)
        return;
    // Crossing the line ends the rocket but not the run: the state stays Launched and the vehicle
    // rolls on until the stop check or something else finishes it.
    rocketSpeed = 0.0f;
    OnFinishReached.Invoke(crossPoint);
}

void PlayerController::AddSpeed(float amount)
{
    if (IsKinematic())
        return;
    const Vector3 v = Velocity();
    // Below 0.1 m/s (0.01 squared) the velocity gives no dependable direction, so the boost goes
    // along the body's nose.
    const Vector3 direction = glm::dot(v, v) > 0.01f ? VM::Normalize(v) : BodyRotation() * Vector3(0.0f, 0.0f, 1.0f);
    SetVelocity(v + direction * amount);
    // The rocket's target rises by the same amount, as RocketStep would otherwise pull the added
    // speed straight back out.
    if (rocketSpeed > 0.0f)
        rocketSpeed += amount;
}

void PlayerController::StartRocket(float speed) { rocketSpeed = speed; }

void PlayerController::StopRocket() { rocketSpeed = 0.0f; }

void PlayerController::ApplyKnockback(float speedMultiplier)
{
    if (IsKinematic() || ironSkinActive)
        return;
    SetVelocity(Velocity() * speedMultiplier);
}

void PlayerController::BreakThrough(float speedMultiplier)
{
    if (IsKinematic())
        return;
    // Undoes what the collision did to the velocity before applying the slowdown: 20 m/s before
    // the hit with a multiplier of 0.8 leaves 16. With iron skin active the full 20 remain.
    SetVelocity(preStepVelocity);
    ApplyKnockback(speedMultiplier);
}

// ---------------------------------------------------------------------------------------------
// Vehicles

void PlayerController::Retire(std::unique_ptr<MovementBehavior>& behavior)
{
    // Parks the behaviour instead of destroying it, since the replacement may have been asked for
    // from inside its own tick. Moving it out leaves the slot null.
    if (behavior)
        retiredBehaviors.push_back(std::move(behavior));
}

void PlayerController::CreateDefaultBehavior()
{
    // The dropped behaviours are not exited: they belonged to the run that is over.
    Retire(defaultBehavior);
    Retire(swappedBehavior);
    if (defaultVehicle)
        defaultBehavior = defaultVehicle->CreateBehavior();
    activeBehavior = defaultBehavior.get();
    currentVehicle = defaultVehicle;
    if (activeBehavior)
        activeBehavior->OnEnter(*this);
}

void PlayerController::SwapVehicle(std::shared_ptr<VehicleData> vehicle)
{
    if (!vehicle) {
        Platform::Debug::LogWarning("[PlayerController]: SwapVehicle called without a vehicle.");
        return;
    }
    // Created before the old behaviour is exited, so there is no moment without a replacement at
    // hand.
    std::unique_ptr<MovementBehavior> created = vehicle->CreateBehavior();
    if (created) {
        if (activeBehavior)
            activeBehavior->OnExit(*this);
        // Swapping on top of a swap retires the earlier one. The default behaviour stays alive in
        // its own slot for RevertVehicle to return to.
        Retire(swappedBehavior);
        swappedBehavior = std::move(created);
        activeBehavior = swappedBehavior.get();
        activeBehavior->OnEnter(*this);
    }
    currentVehicle = std::move(vehicle);
    // The model changes after OnEnter has run, so in OnEnter a behaviour still sees the previous
    // visual.
    SwapVisual(currentVehicle->visualPrefab, currentVehicle->hideCharacter);
}

void PlayerController::RevertVehicle()
{
    // Outside a launched run the revert is only noted and ResetToStart carries it out, so a
    // finished run keeps showing the vehicle it ended with.
    if (state == CharacterState::Launched)
        ApplyRevert();
    else
        vehicleRevertPending = true;
}

void PlayerController::ApplyRevert()
{
    // Without a swap the default behaviour is already running and must not be exited and entered
    // again; only the vehicle and the model are put back.
    if (activeBehavior != defaultBehavior.get()) {
        if (activeBehavior)
            activeBehavior->OnExit(*this);
        activeBehavior = defaultBehavior.get();
        if (activeBehavior)
            activeBehavior->OnEnter(*this);
        Retire(swappedBehavior);
    }
    currentVehicle = defaultVehicle;
    SwapVisual({}, false);
}

// ---------------------------------------------------------------------------------------------
// Queries

float PlayerController::Speed() const { return glm::length(Velocity()); }

Vector3 PlayerController::RunEndPosition() const { return inWater ? splashPosition : BodyPosition(); }

float PlayerController::DistanceTraveled() const
{
    // Measures progress along the launch direction: launched along z and stopped at (5, 0, 40)
    // from the start point gives 40. Ending up behind the start counts as 0.
    return std::max(0.0f, glm::dot(RunEndPosition() - launchPosition, launchForward));
}

bool PlayerController::CanFly() const { return currentVehicle && currentVehicle->canFly; }

void PlayerController::SetMoveInput(IMoveInput* input)
{
    moveInput = input;
    auto* object = dynamic_cast<Platform::Object*>(input);
    moveInputObject = object;
    // Remembers whether the input was an engine object at all. MoveValue needs this to tell a
    // destroyed object, whose reference has gone null, from a plain input that never had one.
    moveInputIsObject = object != nullptr;
}

Vector2 PlayerController::MoveValue() const
{
    if (!moveInput || (moveInputIsObject && !moveInputObject))
        return Vector2(0.0f);
    return moveInput->GetMoveValue();
}

float PlayerController::GetCourseAngle(Vector3 heading) const
{
    const Vector3 flat = Flat(heading);
    // A heading with almost no horizontal part counts as being on course, so a vertical fall
    // triggers neither brake nor turn limit.
    if (glm::dot(flat, flat) < 0.0001f)
        return 0.0f;
    const float lengths = glm::length(courseForward) * glm::length(flat);
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient slightly past 1, for which acos would return NaN.
    const float cosine = std::clamp(glm::dot(courseForward, flat) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * Mathf::Rad2Deg;
    // The sign tells the side: with the course along +z, a heading along +x is +90 and one along
    // -x is -90, the same sense as a positive yaw.
    return glm::cross(courseForward, flat).y >= 0.0f ? angle : -angle;
}

float PlayerController::LimitTurn(Vector3 heading, float turn) const
{
    const float angle = GetCourseAngle(heading);
    // Turning back towards the course, or turning while exactly on it, is never limited. Only a
    // turn that would increase the angle goes on to the fade.
    if (angle * turn <= 0.0f)
        return turn;
    float w = 0.0f;
    if (courseMaxAngle != courseSoftAngle)
        w = Mathf::Clamp01((std::abs(angle) - courseSoftAngle) / (courseMaxAngle - courseSoftAngle));
    // The turn fades to nothing at the maximum angle: with a soft angle of 30 and a maximum of 50,
    // a turn of 10 at 40 degrees off course becomes 5. Equal angles switch the limit off.
    return turn * (1.0f - w);
}

int PlayerController::GetTrackContacts(std::span<TrackContact> contacts)
{
    return activeBehavior ? activeBehavior->GetTrackContacts(*this, contacts) : 0;
}

// ---------------------------------------------------------------------------------------------
// Visual rig

RopePointBehavior* PlayerController::RopePoint() const
{
    // The model's own rope point takes precedence, and the player's is the fallback for models
    // without one.
    return activeVisual && activeVisual->ropePoint ? activeVisual->ropePoint : ropePoint;
}

Platform::Transform* PlayerController::CameraTarget() const { return cameraTarget ? cameraTarget : &transform(); }

Platform::Transform* PlayerController::FocusPoint() const { return visualAnchor ? visualAnchor : &transform(); }

Platform::Transform* PlayerController::FocusPoint() { return std::as_const(*this).FocusPoint(); }

std::vector<Platform::Transform*> PlayerController::UpgradeScaleTargets() { return {FocusPoint()}; }

Platform::Transform* PlayerController::ModelInUse() const
{
    return activeVisualOverride ? activeVisualOverride : defaultVisualRoot;
}

Platform::Bounds PlayerController::GetLocalBounds(Platform::Transform* model, Platform::Transform* space) const
{
    if (!model)
        return {};
    const Platform::Transform& frame = space ? *space : transform();
    bool any = false;
    Vector3 lo(0.0f), hi(0.0f);
    for (Platform::MeshFilter* filter : model->gameObject().GetComponentsInChildren<Platform::MeshFilter>()) {
        if (!filter->sharedMesh)
            continue;
        const Platform::Bounds& b = filter->sharedMesh->bounds;
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the index choose the signs: corner 5 is binary 101 and gives
            // (+1, -1, +1). All eight are needed, because a rotated mesh can have any of them
            // outermost in the target frame.
            const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const Vector3 world = filter->transform().TransformPoint(b.center + sign * b.extents);
            const Vector3 local = frame.InverseTransformPoint(world);
            // The first corner seeds both limits. Starting from zero would wrongly stretch the box
            // to the frame's origin.
            if (!any) {
                lo = hi = local;
                any = true;
            } else {
                lo = glm::min(lo, local);
                hi = glm::max(hi, local);
            }
        }
    }
    return any ? Platform::Bounds::FromMinMax(lo, hi) : Platform::Bounds{};
}

void PlayerController::FitToVehicleVisual(Platform::Transform* model, bool characterVisible)
{
    if (!model)
        return;
    const Platform::Bounds b = GetLocalBounds(model);
    const float bottom = b.center.y - b.extents.y;
    // Puts the model's lowest point at the body's origin: a bottom of -0.2 raises the model by
    // 0.2. The seat below is read after this move, so the rider lands on the shifted model.
    model->SetPosition(model->position() - transform().TransformVector(Vector3(0.0f, bottom, 0.0f)));

    activeVisual = model->gameObject().GetComponent<VehicleVisualBehavior>();
    OnVisualChanged.Invoke();

    // With the bottom now at 0, the full height of the box is also its top.
    float top = 2.0f * b.extents.y;
    if (characterVisual && characterVisible && !IsEjected() && activeVisual && activeVisual->seat) {
        Platform::Transform* seat = activeVisual->seat;
        characterVisual->SetPositionAndRotation(seat->position(), seat->rotation());
        // The seat gives the rider a new rest rotation, which SetVisualPose uses as the base for
        // its roll.
        characterRestRotation = characterVisual->localRotation();
        top = std::max(top, transform().InverseTransformPoint(seat->position()).y + characterHeight);
    }
    FitCapsule(top);
}

void PlayerController::FitCapsule(float top)
{
    if (!capsule)
        return;
    // A capsule cannot be lower than two radii. With a top of 2.0, a lift of 0.1 and a radius of
    // 0.3 the height is 1.9 and the centre 1.05, so it spans 0.1 to 2.0.
    const float height = std::max(top - CapsuleGroundLift, 2.0f * capsule->radius());
    capsule->SetHeight(height);
    capsule->SetCenter({0.0f, height * 0.5f + CapsuleGroundLift, 0.0f});
}

namespace {

void DropObject(Platform::Transform* t)
{
    if (!t)
        return;
    // Hidden at once; the object itself goes at the end of the frame.
    t->gameObject().SetActive(false);
    Platform::Object::Destroy(&t->gameObject());
}

} // namespace

void PlayerController::SetPermanentVisual(const Platform::Prefab& prefab)
{
    DropObject(defaultVisualRoot);
    // The object is not destroyed until the end of the frame, so the pointer is cleared now to
    // keep it from being used in between or when no new model is made.
    defaultVisualRoot = nullptr;
    if (prefab && visualAnchor) {
        if (Platform::GameObject* root = Platform::Instantiate(prefab, visualAnchor)) {
            defaultVisualRoot = &root->transform();
            // While an override is shown, the new permanent model is built hidden, and capsule and
            // active visual stay fitted to the override.
            root->SetActive(activeVisualOverride == nullptr);
        }
    }
    if (!activeVisualOverride) {
        if (defaultVisualRoot)
            FitToVehicleVisual(defaultVisualRoot, true);
        else
            ClearActiveVisual();
    }
}

void PlayerController::SwapVisual(const Platform::Prefab& overrideTemplate, bool hideRider)
{
    DropObject(activeVisualOverride);
    activeVisualOverride = nullptr;
    if (defaultVisualRoot)
        defaultVisualRoot->gameObject().SetActive(!overrideTemplate);
    if (overrideTemplate && visualAnchor) {
        if (Platform::GameObject* model = Platform::Instantiate(overrideTemplate, visualAnchor))
            activeVisualOverride = &model->transform();
    }
    // The rider is hidden only if the override model really exists; without one he stays visible
    // on the default model.
    const bool riderShown = !(hideRider && activeVisualOverride);
    if (characterVisual)
        characterVisual->gameObject().SetActive(riderShown);
    Platform::Transform* model = ModelInUse();
    if (model)
        FitToVehicleVisual(model, riderShown);
    else
        ClearActiveVisual(); // the old override's component is going away
}

void PlayerController::ClearActiveVisual()
{
    if (!activeVisual)
        return;
    activeVisual = nullptr;
    // Readers of the old model's points (the launcher's rope point) must let go of them.
    OnVisualChanged.Invoke();
}

void PlayerController::SetVisualPose(float yaw, float vehicleRoll, float riderRoll, float pitch)
{
    // Turns the anchor under the player and not the body, so this lean is purely visual and leaves
    // the physics alone.
    if (visualAnchor)
        visualAnchor->SetLocalRotation(QM::Euler(pitch, yaw, vehicleRoll));
    if (characterVisual && !IsEjected())
        characterVisual->SetLocalRotation(characterRestRotation * QM::Euler(0.0f, 0.0f, riderRoll));
}

void PlayerController::SetVisualRotation(Quaternion rotation, Vector3 pivot)
{
    if (!visualAnchor)
        return;
    visualAnchor->SetLocalRotation(rotation);
    // Shifts the anchor so the pivot stays put under the rotation: half a turn about z takes a
    // pivot of (0, 1, 0) to (0, -1, 0), and the offset of (0, 2, 0) brings it back.
    // SetVisualOffset writes the same position, so the later call wins.
    visualAnchor->SetLocalPosition(visualAnchorRestPosition + pivot - rotation * pivot);
}

void PlayerController::SetVisualOffset(Vector3 offset)
{
    if (visualAnchor)
        visualAnchor->SetLocalPosition(visualAnchorRestPosition + offset);
}

Vector3 PlayerController::GetVisualCenter() const
{
    if (!visualAnchor || !activeVisual)
        return Vector3(0.0f);
    return GetLocalBounds(&activeVisual->transform(), visualAnchor).center;
}

void PlayerController::ApplyPermanentUpgradeVisual()
{
    for (const auto& upgrade : Upgrades::UpgradesController::ActiveUpgrades()) {
        if (!upgrade || upgrade->GetUpgradeType() != Upgrades::UpgradeType::VehicleEfficiency)
            continue;
        const int count = upgrade->UpgradesCount();
        const int level = std::clamp(static_cast<int>(upgrade->UpgradeLevel()), 0, std::max(count - 1, 0));
        // Walks down from the current level to the nearest stage with a model: at level 3, with a
        // model on stage 1 alone, stage 1 is shown. Without any stages the loop does not run.
        for (int i = level; i >= 0 && i < count; --i) {
            const auto* visual = dynamic_cast<const Upgrades::IVisualUpgradeStage*>(upgrade->GetBaseStage(i));
            if (visual && visual->VisualPrefab()) {
                const Platform::Prefab prefab = visual->VisualPrefab();
                SetPermanentVisual(prefab);
                return;
            }
        }
        // The first vehicle-efficiency upgrade settles the matter; if none of its reached stages
        // has a model, the present one stays.
        return;
    }
}

void PlayerController::OnEffectActivated(const std::string& /*effectId*/)
{
    Platform::Renderer* renderer = effectFlashRenderer.Get();
    if (!renderer)
        return;
    if (!effectFlashMaterial) {
        renderer->material();
        effectFlashMaterial = renderer->sharedMaterial;
        if (!effectFlashMaterial)
            return;
        // Read once, before the first flash. Reading it during a flash would store a half-blended
        // colour as the original.
        effectFlashOriginalColor = effectFlashMaterial->GetColor("_Color");
    }
    effectFlashTweenCase.Kill();
    std::shared_ptr<Platform::Material> material = effectFlashMaterial;
    const Platform::Color base = effectFlashOriginalColor;
    // An interrupted flash may have left the material tinted, so it is put back to its original
    // colour before the new one starts.
    material->SetColor("_Color", base);
    // The callback owns a share of the material, so the material stays alive for as long as the
    // tween can still write to it.
    auto setColor = [material](Platform::Color c) { material->SetColor("_Color", c); };
    effectFlashTweenCase = Platform::TweenService::DoColor(base, effectFlashColor, 0.1f, setColor);
    effectFlashTweenCase.OnComplete([this, setColor, base] {
        // The fade back takes over the same handle, so killing that handle stops whichever half of
        // the flash is running.
        effectFlashTweenCase = Platform::TweenService::DoColor(effectFlashColor, base, 0.2f, setColor);
    });
}

// ---------------------------------------------------------------------------------------------
// Camera target

void PlayerController::UpdateCameraTarget(float deltaTime)
{
    if (!cameraTarget)
        return;
    // Before launch and while sinking the target simply rides with the player. The yaw is copied
    // each frame, so the smoothing at launch starts from the player's heading without a swing.
    if (state != CharacterState::Launched && state != CharacterState::Finished) {
        cameraTarget->SetLocalPosition(Vector3(0.0f));
        cameraTarget->SetLocalRotation(QM::Identity());
        cameraYaw = QM::EulerAngles(transform().rotation()).y;
        cameraYawVelocity = 0.0f;
        return;
    }
    const Platform::Transform& self = transform();
    const Vector3 f = Flat(self.forward());
    const Vector3 v = Flat(Velocity());
    // Holding keeps the yaw as it is: it already carries the behaviour's offset, and adding the
    // offset again every frame would turn the camera for as long as the hold lasts.
    float desired = cameraYaw;
    bool heading = true;
    // The body's nose gives the heading unless the behaviour asks for the velocity or the nose
    // points almost straight up or down. Then the flat velocity is used, if fast enough.
    if ((!activeBehavior || !activeBehavior->CameraHeadingFromVelocity()) && glm::dot(f, f) > CameraHeadingMinFlat)
        desired = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    else if (glm::dot(v, v) > CameraHeadingMinSpeed * CameraHeadingMinSpeed)
        desired = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
    else
        heading = false;
    if (activeBehavior && heading)
        desired += activeBehavior->CameraYawOffset();

    if (deltaTime > 0.0f) {
        const float d = Mathf::DeltaAngle(cameraYaw, desired);
        // Keeps the soft zone at least slightly wider than the dead zone, as the difference is the
        // divisor below.
        const float soft = std::max(cameraYawSoftZone, cameraYawDeadZone + 0.01f);
        float w = 0.0f;
        if (soft != cameraYawDeadZone) {
            const float t = Mathf::Clamp01((std::abs(d) - cameraYawDeadZone) / (soft - cameraYawDeadZone));
            // Eases the follow strength from 0 at the dead zone to 1 at the soft zone. With zones
            // of 5 and 15 degrees, an error of 10 gives t = 0.5 and w = 0.5, so the goal lies 5
            // degrees on.
            w = t * t * (3.0f - 2.0f * t);
        }
        const float goal = cameraYaw + w * d;
        cameraYaw = Mathf::SmoothDampAngle(cameraYaw, goal, cameraYawVelocity, cameraYawSmoothTime, deltaTime);
    }

    const Vector3 position = self.position();
    Vector3 pivot = position;
    if (body) {
        const Vector3 com = body->centerOfMass();
        // The pivot hangs below the centre of mass in world terms, so it stays steady while the
        // body tumbles. Upside down at height 1 with com.y = 0.45, the centre is at 0.55 and the
        // pivot at 0.1.
        pivot = self.TransformPoint(com) - WorldUp * com.y;
    }
    // Blends by uprightness: 1 when upright, giving the body's own position, down to 0 at
    // CameraTumbleUp and below, giving the tumble pivot. This avoids a jump as the body rolls
    // over.
    const float t = Mathf::Clamp01((self.up().y - CameraTumbleUp) / (1.0f - CameraTumbleUp));
    cameraTarget->SetPositionAndRotation(pivot + t * (position - pivot), QM::Euler(0.0f, cameraYaw, 0.0f));
}

} // namespace Kestova
