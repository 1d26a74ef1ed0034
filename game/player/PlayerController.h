#pragma once
// The player object: the one rigid body that is aimed, launched and driven down the course. It
// owns the run's physical state machine, the order of the physics step (ground probe, vehicle
// behaviour, course rules, stop check, sinking), every way a run ends, the distance, the vehicle
// swap, and the presentation side: model fitting, capsule, rider seat, visual poses, colour flash
// and the camera target.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "economy/upgrades/IUpgradeVisualTarget.h"
#include "game/player/CharacterState.h"
#include "game/player/TrackContact.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Bounds.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class BoxCollider;
class CapsuleCollider;
class Collider;
class GameObject;
class Material;
class PhysicsMaterial;
class Renderer;
class Rigidbody;
class SphereCollider;
class Transform;
} // namespace Platform

namespace Kestova {

class IMoveInput;
class IWaterVolume;
class MovementBehavior;
class RopePointBehavior;
class VehicleData;
class VehicleVisualBehavior;

class PlayerController : public Platform::Behaviour, public IUpgradeVisualTarget {
public:
    static constexpr float GroundProbeHeight = 0.5f;     // m above the origin where the probe starts
    static constexpr float RocketAcceleration = 40.0f;   // m/s^2 towards the rocket speed
    static constexpr float CapsuleGroundLift = 0.05f;    // m the capsule floats above the origin
    static constexpr float CameraHeadingMinFlat = 0.3f;  // squared flat forward length for a body heading
    static constexpr float CameraHeadingMinSpeed = 2.0f; // m/s flat speed for a velocity heading
    static constexpr float CameraTumbleUp = 0.3f;        // up.y at or below which the target sits at the pivot

    // Movement settings.
    std::shared_ptr<VehicleData> defaultVehicle;   // required: the vehicle of every run
    float stopSpeedThreshold = 0.3f;               // m/s; at or below, the stop timer runs
    float stopCheckDelay = 0.4f;                   // s stopped before the run finishes
    float rollBackSpeed = 0.5f;                    // m/s backwards along the course = rolling back
    float courseSoftAngle = 40.0f;                 // degrees where course braking and turn limiting begin
    float courseMaxAngle = 75.0f;                  // degrees where they are full
    float courseBrake = 4.0f;                      // m/s per second at full course braking
    float groundCheckDistance = 0.15f;             // m below the origin
    int groundMask = ~((1 << 10) | (1 << 11));     // every layer but player and pickups
    Platform::BoxCollider* bodyCollider = nullptr; // car body box, fitted by the car
    Platform::Transform* characterVisual = nullptr;

    // Visual settings.
    Platform::Transform* visualAnchor = nullptr;      // carries every vehicle model
    Platform::Transform* defaultVisualRoot = nullptr; // the default model under the anchor
    float characterHeight = 1.8f;                     // m above the seat for the capsule
    RopePointBehavior* ropePoint = nullptr;           // used when the model has none
    float upgradeFocusPadding = 1.0f;
    // May sit on the default model, which a bought model replaces.
    Platform::Ref<Platform::Renderer> effectFlashRenderer;
    Platform::Color effectFlashColor{1.0f, 1.0f, 1.0f, 1.0f};
    float cameraYawSmoothTime = 0.4f; // s
    float cameraYawDeadZone = 5.0f;   // degrees ignored
    float cameraYawSoftZone = 20.0f;  // degrees followed fully

    Platform::Event<> OnRunFinished;
    Platform::Event<> OnCrashed;
    Platform::Event<> OnVisualChanged;
    Platform::Event<Platform::Vector3> OnSplashed;
    Platform::Event<Platform::Vector3> OnFinishReached;

    PlayerController();
    ~PlayerController() override;

    static PlayerController* Instance();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

    // Run cycle (game flow).
    virtual void ResetToStart(Platform::Vector3 position, Platform::Quaternion rotation);
    virtual void BeginAim();
    void SetAimPull(Platform::Vector3 offset, Platform::Quaternion rotation);
    virtual void CancelAim();
    virtual void Launch(Platform::Vector3 launchVelocity);
    void SetMoveInput(IMoveInput* input);
    // Ends the run in any state; also the completion of sinking.
    void FinishRun();

    // Course, props, pickups, boosters.
    void Fail();
    void Crash(Platform::Collider* obstacle);
    void EnterWater(IWaterVolume& water);
    void ReachFinish(Platform::Vector3 crossPoint);
    void AddSpeed(float amount);
    void StartRocket(float speed);
    void StopRocket();
    void ApplyKnockback(float speedMultiplier);
    void BreakThrough(float speedMultiplier);
    void SetIronSkinActive(bool isActive) { ironSkinActive = isActive; }
    void SwapVehicle(std::shared_ptr<VehicleData> vehicle);
    void RevertVehicle();
    virtual void OnEffectActivated(const std::string& effectId);

    // Queries.
    CharacterState State() const { return state; }
    float Speed() const;
    float DistanceTraveled() const;
    Platform::Vector3 RunEndPosition() const;
    Platform::Vector3 CourseForward() const { return courseForward; }
    Platform::Vector3 LaunchPosition() const { return launchPosition; }
    Platform::Vector3 LaunchForward() const { return launchForward; }
    bool IsEjected() const { return false; } // no ejection component in this build
    bool CanFly() const;
    bool IsIronSkinActive() const { return ironSkinActive; }
    float RocketSpeed() const { return rocketSpeed; }
    float StoppedTimer() const { return stoppedTimer; }
    bool IsVehicleRevertPending() const { return vehicleRevertPending; }
    Platform::Vector2 MoveValue() const;
    Platform::Rigidbody* GetRigidbody() const { return body; }
    Platform::BoxCollider* BodyCollider() const { return bodyCollider; }
    Platform::CapsuleCollider* Capsule() const { return capsule; }
    Platform::SphereCollider* GroundSphere() const { return groundSphere; }
    MovementBehavior* ActiveBehavior() const { return activeBehavior; }
    MovementBehavior* DefaultBehavior() const { return defaultBehavior.get(); }
    const std::shared_ptr<VehicleData>& CurrentVehicle() const { return currentVehicle; }
    bool IsGrounded() const { return grounded; }
    Platform::Collider* GroundCollider() const { return groundCollider.Get(); }
    const std::shared_ptr<Platform::PhysicsMaterial>& GroundSurfaceMaterial() const { return groundMaterial; }
    Platform::Vector3 GroundPoint() const { return groundPoint; }
    Platform::Vector3 GroundNormal() const { return groundNormal; }
    Platform::Vector3 PreStepVelocity() const { return preStepVelocity; }
    VehicleVisualBehavior* ActiveVisual() const { return activeVisual; }
    Platform::Transform* ActiveVisualOverride() const { return activeVisualOverride; }
    // Signed degrees from the course to the flat heading; positive to the right.
    float GetCourseAngle(Platform::Vector3 heading) const;
    // The turn input faded out between the soft and the max course angle, unless it turns back.
    float LimitTurn(Platform::Vector3 heading, float turn) const;
    int GetTrackContacts(std::span<TrackContact> contacts);

    // Visual rig.
    RopePointBehavior* RopePoint() const;
    Platform::Transform* CameraTarget() const;
    Platform::Transform* CrashCameraTarget() const { return CameraTarget(); } // no ejection camera yet
    Platform::Transform* FocusPoint() const;
    float CameraYaw() const { return cameraYaw; }
    void FitToVehicleVisual(Platform::Transform* model, bool characterVisible);
    void SwapVisual(const Platform::Prefab& overrideTemplate, bool hideRider);
    // Box of the model's active meshes in `space`'s local frame (the player's when null).
    Platform::Bounds GetLocalBounds(Platform::Transform* model, Platform::Transform* space = nullptr) const;
    void SetVisualPose(float yaw, float vehicleRoll, float riderRoll, float pitch);
    void SetVisualRotation(Platform::Quaternion rotation, Platform::Vector3 pivot);
    void SetVisualOffset(Platform::Vector3 offset);
    Platform::Vector3 GetVisualCenter() const;
    // Runs the camera-target step with an explicit frame time (LateUpdate uses the frame's).
    void UpdateCameraTarget(float deltaTime);

    // IUpgradeVisualTarget
    Platform::Transform* FocusPoint() override;
    std::vector<Platform::Transform*> UpgradeFxPoints() override { return {}; }
    std::vector<Platform::Transform*> UpgradeScaleTargets() override;
    float UpgradeFocusPadding() override { return upgradeFocusPadding; }
    void SetPermanentVisual(const Platform::Prefab& prefab) override;

private:
    void ProbeGround();
    void SinkStep(float dt);
    void CourseBrakeStep(float dt);
    void RocketStep(float dt);
    void StopCheck(float dt);
    void ApplyRevert();
    void CreateDefaultBehavior();
    void Retire(std::unique_ptr<MovementBehavior>& behavior);
    Platform::Vector3 BodyPosition() const;
    Platform::Quaternion BodyRotation() const;
    Platform::Vector3 Velocity() const;
    void SetVelocity(Platform::Vector3 value);
    bool IsKinematic() const;
    void FitCapsule(float top);
    void ApplyPermanentUpgradeVisual();
    Platform::Transform* ModelInUse() const;
    void ClearActiveVisual();

    Platform::Rigidbody* body = nullptr;
    Platform::CapsuleCollider* capsule = nullptr;
    Platform::SphereCollider* groundSphere = nullptr;
    Platform::Transform* cameraTarget = nullptr;
    Platform::Transform* activeVisualOverride = nullptr;
    VehicleVisualBehavior* activeVisual = nullptr;
    IMoveInput* moveInput = nullptr;
    // Set when the input is a scene object: it may be destroyed before the player.
    Platform::Ref<Platform::Object> moveInputObject;
    bool moveInputIsObject = false;

    CharacterState state = CharacterState::Idle;
    bool grounded = false;
    // A Ref: the ground may be broken and destroyed before the next probe.
    Platform::Ref<Platform::Collider> groundCollider;
    std::shared_ptr<Platform::PhysicsMaterial> groundMaterial;
    Platform::Vector3 groundPoint{0.0f};
    Platform::Vector3 groundNormal{0.0f, 1.0f, 0.0f};
    bool ironSkinActive = false;
    Platform::Vector3 launchPosition{0.0f};
    Platform::Vector3 launchForward{0.0f};
    Platform::Vector3 courseForward{0.0f, 0.0f, 1.0f};
    Platform::Vector3 aimRestPosition{0.0f};
    Platform::Quaternion aimRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float stoppedTimer = 0.0f;
    Platform::Vector3 preStepVelocity{0.0f};
    float rocketSpeed = 0.0f;
    Platform::Vector3 splashPosition{0.0f};
    // The water's settings are copied at the splash: the volume may go away while the body sinks.
    bool inWater = false;
    float waterDrag = 0.0f;
    float waterSinkSpeed = 0.0f;
    Platform::TweenCase sinkTweenCase;

    std::unique_ptr<MovementBehavior> defaultBehavior;
    // Behaviours of swapped vehicles, kept until replaced; activeBehavior points into one of these.
    std::unique_ptr<MovementBehavior> swappedBehavior;
    // Replaced behaviours live on until the next step or frame: a reset or swap may be requested
    // from inside one of their own calls (an event raised by FinishRun).
    std::vector<std::unique_ptr<MovementBehavior>> retiredBehaviors;
    MovementBehavior* activeBehavior = nullptr;
    std::shared_ptr<VehicleData> currentVehicle;
    bool vehicleRevertPending = false;
    bool awoken = false;

    Platform::Quaternion characterRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Vector3 visualAnchorRestPosition{0.0f};
    float cameraYaw = 0.0f;
    float cameraYawVelocity = 0.0f;
    std::shared_ptr<Platform::Material> effectFlashMaterial; // kept alive: the renderer may replace its copy
    Platform::Color effectFlashOriginalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::TweenCase effectFlashTweenCase;
};

} // namespace Kestova
