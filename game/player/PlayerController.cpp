/*
 * Carries one rigid body through a run: it is placed and pulled while kinematic, made dynamic by
 * Launch, and frozen again when the run finishes, crashes or is reset. The state value decides
 * what each physics step does, so most calls from props, water and collisions act only while it is
 * Launched. Within a step the ground probe feeds the active movement behaviour, whose velocity is
 * then corrected by course braking and the rocket before the stop check reads it. Behaviours are
 * owned here and reached through one raw pointer, which must be repointed whenever an owner
 * changes. Model and camera requests pass on to two sibling components and fall back to neutral
 * values without them.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/launch/IMoveInput.h"
#include "game/player/CharacterAnimationBehavior.h"
#include "game/player/CharacterEjectBehavior.h"
#include "game/player/IBoosterVisual.h"
#include "game/player/IWaterVolume.h"
#include "game/player/MovementBehavior.h"
#include "game/player/PlayerCameraTarget.h"
#include "game/player/PlayerVisualRig.h"
#include "game/player/VehicleData.h"
#include "game/player/VehicleVisualBehavior.h"
#include "game/world/SolidBreakableBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;
namespace Mathf = Platform::Mathf;
namespace QM = Platform::QuaternionMath;
namespace VM = Platform::VectorMath;

namespace {

// Set by the controller that woke last. A controller going away clears it only if it still points
// at itself, so a newer one keeps its place.
PlayerController* instance = nullptr;

const Vector3 WorldUp{0.0f, 1.0f, 0.0f};
const Vector3 WorldDown{0.0f, -1.0f, 0.0f};

// Drops the height so headings compare on the ground plane. The result is not normalised and is
// zero for a vertical vector.
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

} // namespace

PlayerController::PlayerController() = default;

PlayerController::~PlayerController()
{
    // The delayed finish captures this object, so it must not outlive it.
    sinkTweenCase.Kill();
    if (instance == this)
        instance = nullptr;
    ClearCurrent(this);
}

PlayerController* PlayerController::Instance() { return instance; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void PlayerController::Awake()
{
    instance = this;
    SetCurrent(this);
    body = GetComponent<Platform::Rigidbody>();
    // The body stays kinematic until Launch, so physics cannot move it while it is being placed
    // and aimed.
    if (body)
        body->SetIsKinematic(true);
    else
        Platform::Debug::LogError("[PlayerController]: Rigidbody missing on the player object.");

    // The presentation components, added here when the player was built without them. Their
    // set-up runs at this point of the player's own, so the objects they create keep their order.
    rig = GetComponent<PlayerVisualRig>();
    if (!rig)
        rig = gameObject().AddComponent<PlayerVisualRig>();
    cameraTarget = GetComponent<PlayerCameraTarget>();
    if (!cameraTarget)
        cameraTarget = gameObject().AddComponent<PlayerCameraTarget>();
    rig->SetUp(*this);
    cameraTarget->SetUp(*this);

    // Leaving here keeps activeBehavior null, which is why its users test it before calling.
    if (!defaultVehicle) {
        Platform::Debug::LogError("[PlayerController]: defaultVehicle not assigned.");
        return;
    }
    CreateDefaultBehavior();
}

void PlayerController::Start()
{
    if (rig)
        rig->ApplyPermanentUpgradeVisual();
}

void PlayerController::OnDestroy()
{
    sinkTweenCase.Kill();
    if (instance == this)
        instance = nullptr;
    ClearCurrent(this);
}

void PlayerController::FixedUpdate()
{
    // No behaviour call is running at the start of a step, so replaced behaviours can be freed
    // here without destroying one in the middle of its own method.
    retiredBehaviors.clear();
    const float dt = Platform::Time::fixedDeltaTime();
    // Runs in every state and before the behaviour, which therefore reads this step's ground
    // rather than the last one's.
    ProbeGround();
    const CharacterState stepState = state;
    if (stepState == CharacterState::Sinking) {
        SinkStep(dt);
    } else if (stepState == CharacterState::Launched) {
        // The order matters: the behaviour sets the velocity, the course brake shortens it, the
        // rocket pulls it towards its target speed, and StopCheck judges the result. With the
        // rocket before the brake, the brake would cut into the speed just given.
        if (activeBehavior)
            activeBehavior->TickMovement(*this);
        CourseBrakeStep(dt);
        RocketStep(dt);
        // A behaviour that ended the run itself (a flip, a crash) must not have it ended twice.
        if (state == CharacterState::Launched)
            StopCheck();
    }
    // Taken last, so a collision reported after this step can still read the speed from before the
    // impact. Crash and BreakThrough depend on it.
    preStepVelocity = Velocity();
}

void PlayerController::Update()
{
    retiredBehaviors.clear();
    if (!activeBehavior)
        return;
    // A finished vehicle keeps animating on land. Idle, aiming, crashed and sinking bodies are not
    // ticked, nor is one that finished in water.
    if (state == CharacterState::Launched || (state == CharacterState::Finished && !inWater))
        activeBehavior->TickVisual(*this);
}

void PlayerController::OnCollisionEnter(const Platform::Collision& collision)
{
    if (state != CharacterState::Launched)
        return;
    // A solid breakable that gives way restores the pre-impact velocity itself; the vehicle's
    // crash rules never see that impact.
    if (Platform::Collider* other = collision.collider) {
        // The collider's own object is tried first, then its parents, because the breakable
        // component may sit above the collider that was hit.
        auto* solid = other->gameObject().GetComponent<SolidBreakableBehavior>();
        if (!solid)
            solid = other->gameObject().GetComponentInParent<SolidBreakableBehavior>();
        if (solid && solid->TryBreak(*this))
            return;
    }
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

// A missing body reads as standing still.
Vector3 PlayerController::Velocity() const { return body ? body->velocity() : Vector3(0.0f); }

void PlayerController::SetVelocity(Vector3 value)
{
    if (body)
        body->SetVelocity(value);
}

// A missing body counts as kinematic, so the velocity steps that test this leave early instead of
// working on nothing.
bool PlayerController::IsKinematic() const { return !body || body->isKinematic(); }

// ---------------------------------------------------------------------------------------------
// Physics step pieces

void PlayerController::ProbeGround()
{
    // Starting above the origin lets the ray meet ground that lies level with the origin or
    // slightly above it. With the default distance the ray is 0.5 + 0.15 = 0.65 m long and ends
    // 0.15 m below the origin.
    const Vector3 origin = BodyPosition() + WorldUp * GroundProbeHeight;
    const float length = groundCheckDistance + GroundProbeHeight;
    Platform::RaycastHit hit;
    // The probe is short and, on a vehicle, lies within the box its wheel casts keep watched: a
    // cast in a watched box that can reach only one object tests just that one (the same hit).
    const Vector3 end = origin + WorldDown * length;
    // The region is the box around the ray itself. The end lies below the origin, so min and max
    // are needed to put its corners in order.
    if (Platform::PhysicsWorld::Get().RaycastInRegion(glm::min(origin, end), glm::max(origin, end), origin, WorldDown, hit, length,
                                                      groundMask, Platform::QueryTriggerInteraction::Ignore, body)) {
        grounded = true;
        groundCollider = hit.collider;
        groundMaterial = hit.collider ? hit.collider->sharedMaterial() : nullptr;
        groundPoint = hit.point;
        groundNormal = hit.normal;
    } else {
        // A miss returns the normal to straight up, but groundPoint keeps the last hit, so it
        // means something only while grounded is true.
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
    // Closes a share of the gap to a straight downward sink, so forward speed fades as well. With
    // a share of 0.1 and a sink speed of 2, a velocity of (0, 0, 10) becomes (0, -0.2, 9).
    const float k = Mathf::SmoothingShare(waterDrag, dt);
    const Vector3 v = Velocity();
    SetVelocity(v + (WorldDown * waterSinkSpeed - v) * k);
}

void PlayerController::CourseBrakeStep(float dt)
{
    // The state is tested again because the behaviour's tick just before may have ended the run.
    if (state != CharacterState::Launched || IsKinematic())
        return;
    const Vector3 v = Velocity();
    const float s = glm::length(v);
    // Both tests prevent a division by zero: by the speed when restoring the direction, and by the
    // width of the angle range.
    if (s < 0.01f || courseSoftAngle == courseMaxAngle)
        return;
    // Share of the brake, from 0 at the soft angle to 1 at the max angle. With the defaults, a
    // heading 57.5 degrees off course gives 17.5 / 35 = 0.5, which takes off 2 m/s per second.
    float b = (std::abs(GetCourseAngle(v)) - courseSoftAngle) / (courseMaxAngle - courseSoftAngle);
    if (b <= 0.0f)
        return;
    b = std::min(b, 1.0f);
    const float speed = std::max(s - b * courseBrake * dt, 0.0f);
    // Only the length changes; the direction, including its vertical part, is kept.
    SetVelocity(v / s * speed);
}

void PlayerController::RocketStep(float dt)
{
    // A rocket speed of zero means no rocket is running.
    if (rocketSpeed <= 0.0f || state != CharacterState::Launched || IsKinematic())
        return;
    const Vector3 v = Velocity();
    const float s = glm::length(v);
    const Vector3 forward = BodyRotation() * Vector3(0.0f, 0.0f, 1.0f);
    // A body moving forward keeps its direction of travel; one at rest or moving backwards takes
    // its facing. At rest the dot product is 0, so v / s is never reached with s at zero.
    const Vector3 direction = glm::dot(v, forward) > 0.0f ? v / s : forward;
    // Works in both directions: a body faster than the rocket speed is slowed to it. With a step
    // of 0.02 s the change is at most 0.8 m/s, so 10 m/s heading for 30 becomes 10.8.
    SetVelocity(direction * Mathf::MoveTowards(s, rocketSpeed, RocketAcceleration * dt));
}

void PlayerController::StopCheck()
{
    const Vector3 v = Velocity();
    // Rolling back counts as stopped even at speed. With the default max angle of 75 degrees the
    // backward test already implies the angle test; the angle decides only if the maximum is set
    // above 90.
    const bool rollingBack = glm::dot(v, courseForward) < -rollBackSpeed && std::abs(GetCourseAngle(v)) > courseMaxAngle;
    if (Speed() <= stopSpeedThreshold || rollingBack) {
        // Counts consecutive steps: 0.4 s is 20 of them at a step of 0.02 s, and a single moving
        // step starts the count over.
        ++stoppedSteps;
        if (stoppedSteps >= Platform::Time::FixedStepsFor(stopCheckDelay))
            FinishRun();
    } else {
        stoppedSteps = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Run cycle

void PlayerController::ResetToStart(Vector3 position, Quaternion rotation)
{
    // Freezing comes first so physics does not carry the body off its new place, and interpolation
    // is switched off so it is not drawn gliding there from the old one.
    if (body) {
        body->SetIsKinematic(true);
        body->SetInterpolation(Platform::RigidbodyInterpolation::None);
    }
    sinkTweenCase.Kill();
    // Undoes the gravity change made by EnterWater. The flag stays set through the finish, because
    // RunEndPosition needs it, and is cleared only here.
    if (inWater) {
        inWater = false;
        if (body)
            body->SetUseGravity(true);
    }
    // Remembered before the ejection is stopped, because the rider is seated again only at the
    // end, once the vehicle is back to its default.
    const bool wasEjected = IsEjected();
    if (wasEjected) {
        eject->Stop();
        SetBodyCollidersEnabled(true);
    }

    // Both poses are written, since BodyPosition and BodyRotation read the transform while
    // kinematic and the body once dynamic.
    transform().SetPositionAndRotation(position, rotation);
    if (body) {
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
    aimRestPosition = position;
    aimRestRotation = rotation;

    const Vector3 forward = Flat(rotation * Vector3(0.0f, 0.0f, 1.0f));
    // A start that points almost straight up or down has no usable flat heading, so the previous
    // course direction stays.
    if (glm::dot(forward, forward) > 0.01f)
        courseForward = glm::normalize(forward);

    stoppedSteps = 0;
    state = CharacterState::Idle;
    HideBoosterVisuals();

    // The revert must come before the new behaviour is created: it lets the swapped behaviour exit
    // and restores the visual, neither of which CreateDefaultBehavior does.
    if (vehicleRevertPending) {
        vehicleRevertPending = false;
        ApplyRevert();
    }
    CreateDefaultBehavior();
    // The rider is back under its parent: seat it again, unless it is hidden.
    if (wasEjected && rig)
        rig->FitToVehicleVisual(rig->ModelInUse(), characterVisual && characterVisual->gameObject().activeSelf());
}

void PlayerController::BeginAim() { state = CharacterState::Aiming; }

void PlayerController::SetAimPull(Vector3 offset, Quaternion rotation)
{
    if (state != CharacterState::Aiming)
        return;
    // The offset is measured from the rest pose, not from the current one, so repeated calls
    // during a pull do not add up.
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
    // A run on the default vehicle starts with a fresh behaviour, while a vehicle swapped in
    // earlier is kept. Both tests are needed because a vehicle that creates no behaviour changes
    // currentVehicle but leaves the default behaviour active.
    if (activeBehavior == defaultBehavior.get() && currentVehicle == defaultVehicle)
        CreateDefaultBehavior();

    // Read before the body moves, so distance counts from the pulled-back aim position and not
    // from the rest position.
    launchPosition = transform().position();
    launchForward = VM::Normalize(Flat(launchVelocity));
    stoppedSteps = 0;

    // Only the yaw of the aim survives; pitch and roll from the pull are dropped so the body
    // starts upright.
    const float yaw = QM::EulerAngles(transform().rotation()).y;
    const Quaternion upright = QM::Euler(0.0f, yaw, 0.0f);
    transform().SetRotation(upright);
    if (body) {
        body->SetRotation(upright);
        // The body must be dynamic before it is given a velocity, as a kinematic one does not move
        // by velocity.
        body->SetIsKinematic(false);
        body->SetInterpolation(Platform::RigidbodyInterpolation::Interpolate);
        body->SetVelocity(launchVelocity);
    }
    state = CharacterState::Launched;
}

// Has no state test, so every call raises OnRunFinished. Callers must prevent a second one, as
// Fail does with its state test.
void PlayerController::FinishRun()
{
    state = CharacterState::Finished;
    HideBoosterVisuals();
    // A run ended some other way while sinking must not be finished a second time by the splash.
    sinkTweenCase.Kill();
    if (body) {
        // The velocity is cleared while the body is still dynamic, so nothing is left over when
        // the next launch frees it.
        if (!body->isKinematic())
            body->SetVelocity(Vector3(0.0f));
        body->SetIsKinematic(true);
    }
    // Comes last because a subscriber may reset the run from inside the event, and later lines
    // would overwrite that new state.
    OnRunFinished.Invoke();
}

void PlayerController::Fail()
{
    if (state == CharacterState::Launched)
        FinishRun();
}

// A crash ends the run in two stages: the state is Crashed while the ejection plays, and FinishRun
// follows only when the ejection calls back.
void PlayerController::Crash(Platform::Collider* obstacle)
{
    // Without an ejection or with the rider hidden there is nobody to throw off: the run goes on.
    if (state != CharacterState::Launched || !eject || !characterVisual || !characterVisual->gameObject().activeInHierarchy())
        return;
    // Set before the ejection starts; set afterwards, it would overwrite Finished if the callback
    // came at once.
    state = CharacterState::Crashed;
    HideBoosterVisuals();
    if (body) {
        if (!body->isKinematic())
            body->SetVelocity(Vector3(0.0f));
        body->SetIsKinematic(true);
    }
    SetBodyCollidersEnabled(false);
    // The rider is thrown with the velocity from before the impact, because the body's own has
    // just been zeroed.
    eject->Play(characterVisual, characterAnimation, preStepVelocity, obstacle, [this] { FinishRun(); });
    OnCrashed.Invoke();
}

bool PlayerController::IsEjected() const { return eject && eject->IsActive(); }

void PlayerController::EnterWater(IWaterVolume& volume)
{
    if (state != CharacterState::Launched)
        return;
    // Leaving Launched at once makes a second water contact return early and stops the vehicle's
    // ticks.
    state = CharacterState::Sinking;
    HideBoosterVisuals();
    inWater = true;
    waterDrag = volume.Drag();
    waterSinkSpeed = volume.SinkSpeed();
    const Vector3 position = BodyPosition();
    // The splash lies at the body's x and z on the water surface. RunEndPosition returns it, so
    // drifting while sinking does not change the distance.
    splashPosition = {position.x, volume.SurfaceHeight(), position.z};
    if (body)
        body->SetUseGravity(false);
    if (eject && characterVisual && characterVisual->gameObject().activeInHierarchy() && !IsEjected())
        eject->PlayWater(characterVisual, characterAnimation, Velocity());
    OnSplashed.Invoke(splashPosition);
    // A subscriber may already have ended or reset the run.
    if (state != CharacterState::Sinking)
        return;
    sinkTweenCase.Kill();
    sinkTweenCase = Platform::TweenService::DelayedCall(volume.FinishDelay(), [this] { FinishRun(); }, false);
}

void PlayerController::ReachFinish(Vector3 crossPoint)
{
    if (state != CharacterState::Launched)
        return;
    // Stops the rocket from holding the speed up past the line. The state stays Launched, so the
    // run still ends by stopping, crashing, water or another call.
    rocketSpeed = 0.0f;
    OnFinishReached.Invoke(crossPoint);
}

void PlayerController::AddSpeed(float amount)
{
    if (IsKinematic())
        return;
    const Vector3 v = Velocity();
    // Below 0.1 m/s the direction of travel means little, so the push follows the body's facing.
    const Vector3 direction = glm::dot(v, v) > 0.01f ? VM::Normalize(v) : BodyRotation() * Vector3(0.0f, 0.0f, 1.0f);
    SetVelocity(v + direction * amount);
    // Raises the rocket's target by the same amount; otherwise RocketStep would take the gain away
    // again. A boost of 5 at a rocket speed of 30 makes the new target 35.
    if (rocketSpeed > 0.0f)
        rocketSpeed += amount;
}

void PlayerController::StartRocket(float speed) { rocketSpeed = speed; }

void PlayerController::StopRocket() { rocketSpeed = 0.0f; }

IBoosterVisual* PlayerController::BoosterVisual()
{
    if (!boosterVisualLooked) {
        boosterVisual = GetComponent<IBoosterVisual>();
        // Only a successful lookup is remembered; after a miss the next call searches again.
        boosterVisualLooked = boosterVisual != nullptr;
    }
    return boosterVisual;
}

void PlayerController::HideBoosterVisuals()
{
    if (IBoosterVisual* visual = BoosterVisual())
        visual->HideAll();
}

void PlayerController::SetIronSkinActive(bool isActive)
{
    ironSkinActive = isActive;
    if (IBoosterVisual* visual = BoosterVisual())
        visual->SetShieldActive(isActive);
}

void PlayerController::SetBoostFireActive(bool isActive)
{
    if (IBoosterVisual* visual = BoosterVisual())
        visual->SetBoostFireActive(isActive);
}

void PlayerController::PlayBoostLoop(const std::string& clip)
{
    if (IBoosterVisual* visual = BoosterVisual())
        visual->PlayBoostLoop(clip);
}

void PlayerController::StopBoostLoop()
{
    if (IBoosterVisual* visual = BoosterVisual())
        visual->StopBoostLoop();
}

void PlayerController::ApplyKnockback(float speedMultiplier)
{
    // Iron skin cancels the slowdown entirely. Without it, a multiplier of 0.6 turns 10 m/s into
    // 6.
    if (IsKinematic() || ironSkinActive)
        return;
    SetVelocity(Velocity() * speedMultiplier);
}

void PlayerController::BreakThrough(float speedMultiplier)
{
    if (IsKinematic())
        return;
    // Restoring the earlier velocity must come first so the loss applies to that and not to what
    // the impact left. From 20 m/s before and 3 after, a multiplier of 0.8 gives 16, or the full
    // 20 with iron skin.
    SetVelocity(preStepVelocity);
    ApplyKnockback(speedMultiplier);
}

// ---------------------------------------------------------------------------------------------
// Vehicles

void PlayerController::Retire(std::unique_ptr<MovementBehavior>& behavior)
{
    // The move leaves the caller's pointer empty, but activeBehavior may still point at the
    // retired object, so the caller has to repoint it.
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
    // Must follow the two retirements; the old pointer would dangle once the retired list is
    // cleared. It becomes null if there is no default vehicle.
    activeBehavior = defaultBehavior.get();
    currentVehicle = defaultVehicle;
    if (activeBehavior)
        activeBehavior->OnEnter(*this);
}

// Covers the capsule and the ground sphere only; the box in bodyCollider is not touched.
void PlayerController::SetBodyCollidersEnabled(bool value)
{
    if (Platform::CapsuleCollider* capsule = Capsule()) {
        capsule->SetEnabled(value);
        if (Platform::SphereCollider* sphere = GroundSphere())
            sphere->SetEnabled(value);
    }
}

void PlayerController::SwapVehicle(std::shared_ptr<VehicleData> vehicle)
{
    if (!vehicle) {
        Platform::Debug::LogWarning("[PlayerController]: SwapVehicle called without a vehicle.");
        return;
    }
    // Created before the old behaviour exits, so a vehicle without a behaviour of its own leaves
    // the current one running and changes only the vehicle data and the visual.
    std::unique_ptr<MovementBehavior> created = vehicle->CreateBehavior();
    if (created) {
        if (activeBehavior)
            activeBehavior->OnExit(*this);
        // Retires only an earlier swapped behaviour. The default one stays owned, so ApplyRevert
        // can enter it again.
        Retire(swappedBehavior);
        swappedBehavior = std::move(created);
        activeBehavior = swappedBehavior.get();
        activeBehavior->OnEnter(*this);
    }
    currentVehicle = std::move(vehicle);
    // Reads from currentVehicle because the parameter was emptied by the move.
    SwapVisual(currentVehicle->visualPrefab, currentVehicle->hideCharacter);
}

// Outside a launched run the request waits for ResetToStart, so the vehicle does not change while
// the end of a run is on show.
void PlayerController::RevertVehicle()
{
    if (state == CharacterState::Launched)
        ApplyRevert();
    else
        vehicleRevertPending = true;
}

void PlayerController::ApplyRevert()
{
    // Exit, repoint, enter, then retire: activeBehavior has left the swapped behaviour before it
    // is given up. The default behaviour is reused here, not created anew.
    if (activeBehavior != defaultBehavior.get()) {
        if (activeBehavior)
            activeBehavior->OnExit(*this);
        activeBehavior = defaultBehavior.get();
        if (activeBehavior)
            activeBehavior->OnEnter(*this);
        Retire(swappedBehavior);
    }
    currentVehicle = defaultVehicle;
    // An empty prefab means no visual override, and the rider is shown again.
    SwapVisual({}, false);
}

// ---------------------------------------------------------------------------------------------
// Queries

float PlayerController::Speed() const { return glm::length(Velocity()); }

Vector3 PlayerController::RunEndPosition() const
{
    // Water comes first, so a rider thrown off at the splash does not move the end point. After a
    // crash the thrown rider counts, not the vehicle left behind.
    if (inWater)
        return splashPosition;
    if (IsEjected() && characterVisual)
        return characterVisual->position();
    return BodyPosition();
}

float PlayerController::DistanceTraveled() const
{
    // Measures only progress along the flat launch direction. Launched along z from z = -2 and
    // ending at x = 5, z = 30, the run counts 32; ending behind the launch point gives 0.
    return std::max(0.0f, glm::dot(RunEndPosition() - launchPosition, launchForward));
}

bool PlayerController::CanFly() const { return currentVehicle && currentVehicle->canFly; }

void PlayerController::SetMoveInput(IMoveInput* input) { moveInput = input; }

Vector2 PlayerController::MoveValue() const
{
    // The reference reads as null once the input's page is gone, which then counts as no steering.
    const IMoveInput* input = moveInput.Get();
    return input ? input->GetMoveValue() : Vector2(0.0f);
}

float PlayerController::StoppedTimer() const { return static_cast<float>(stoppedSteps) * Platform::Time::fixedDeltaTime(); }

float PlayerController::GetCourseAngle(Vector3 heading) const
{
    const Vector3 flat = Flat(heading);
    // Standing still or moving straight up or down counts as on course, so neither braking nor
    // turn limiting applies.
    if (glm::dot(flat, flat) < 0.0001f)
        return 0.0f;
    const float lengths = glm::length(courseForward) * glm::length(flat);
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(courseForward, flat) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * Mathf::Rad2Deg;
    // The cross product's y gives the side: with the course along +z, a heading along +x yields
    // +90 and one along -x yields -90. Exactly backwards gives +180.
    return glm::cross(courseForward, flat).y >= 0.0f ? angle : -angle;
}

float PlayerController::LimitTurn(Vector3 heading, float turn) const
{
    const float angle = GetCourseAngle(heading);
    // Different signs mean the turn leads back to the course, and it passes in full: at +50
    // degrees a turn of -1 stays -1.
    if (angle * turn <= 0.0f)
        return turn;
    float w = 0.0f;
    // With equal angles w stays 0 and turns are not limited. With the defaults, a turn of 1 at
    // 57.5 degrees becomes 0.5, and from 75 degrees on it becomes 0.
    if (courseMaxAngle != courseSoftAngle)
        w = Mathf::Clamp01((std::abs(angle) - courseSoftAngle) / (courseMaxAngle - courseSoftAngle));
    return turn * (1.0f - w);
}

int PlayerController::GetTrackContacts(std::span<TrackContact> contacts)
{
    return activeBehavior ? activeBehavior->GetTrackContacts(*this, contacts) : 0;
}

// ---------------------------------------------------------------------------------------------
// The presentation side, on its own components

Platform::CapsuleCollider* PlayerController::Capsule() const { return rig ? rig->Capsule() : nullptr; }

Platform::SphereCollider* PlayerController::GroundSphere() const { return rig ? rig->GroundSphere() : nullptr; }

VehicleVisualBehavior* PlayerController::ActiveVisual() const { return rig ? rig->ActiveVisual() : nullptr; }

Platform::Transform* PlayerController::ActiveVisualOverride() const { return rig ? rig->ActiveVisualOverride() : nullptr; }

RopePointBehavior* PlayerController::RopePoint() const { return rig ? rig->RopePoint() : nullptr; }

Platform::Transform* PlayerController::CameraTarget() const
{
    // Falls back to the player's own transform, so the camera has something to follow even without
    // the component.
    return cameraTarget ? cameraTarget->CameraTarget() : &transform();
}

Platform::Transform* PlayerController::CrashCameraTarget() const
{
    if (eject && eject->CameraTarget())
        return eject->CameraTarget();
    return CameraTarget();
}

float PlayerController::CameraYaw() const { return cameraTarget ? cameraTarget->CameraYaw() : 0.0f; }

void PlayerController::UpdateCameraTarget(float deltaTime)
{
    if (cameraTarget)
        cameraTarget->UpdateTarget(deltaTime);
}

Platform::Transform* PlayerController::FocusPoint() const { return rig ? rig->FocusPoint() : &transform(); }

// The cast picks the const overload; without it this function would call itself without end.
Platform::Transform* PlayerController::FocusPoint() { return std::as_const(*this).FocusPoint(); }

std::vector<Platform::Transform*> PlayerController::UpgradeScaleTargets() { return {FocusPoint()}; }

float PlayerController::UpgradeFocusPadding() { return rig ? rig->upgradeFocusPadding : 1.0f; }

void PlayerController::SetPermanentVisual(const Platform::Prefab& prefab)
{
    if (rig)
        rig->SetPermanentVisual(prefab);
}

void PlayerController::SwapVisual(const Platform::Prefab& overrideTemplate, bool hideRider)
{
    if (rig)
        rig->SwapVisual(overrideTemplate, hideRider);
}

void PlayerController::FitToVehicleVisual(Platform::Transform* model, bool characterVisible)
{
    if (rig)
        rig->FitToVehicleVisual(model, characterVisible);
}

Platform::Bounds PlayerController::GetLocalBounds(Platform::Transform* model, Platform::Transform* space) const
{
    // Without a rig the box is a default one, so callers get a value and not an error.
    return rig ? rig->GetLocalBounds(model, space) : Platform::Bounds{};
}

void PlayerController::SetVisualPose(float yaw, float vehicleRoll, float riderRoll, float pitch)
{
    if (rig)
        rig->SetVisualPose(yaw, vehicleRoll, riderRoll, pitch);
}

void PlayerController::SetVisualRotation(Quaternion rotation, Vector3 pivot)
{
    if (rig)
        rig->SetVisualRotation(rotation, pivot);
}

void PlayerController::SetVisualOffset(Vector3 offset)
{
    if (rig)
        rig->SetVisualOffset(offset);
}

Vector3 PlayerController::GetVisualCenter() const { return rig ? rig->GetVisualCenter() : Vector3(0.0f); }

void PlayerController::OnEffectActivated(const std::string& /*effectId*/)
{
    // Every effect gives the same flash, whatever its id.
    if (rig)
        rig->Flash();
}

} // namespace Kestova
