#pragma once
// The player object: the one rigid body that is aimed, launched and driven down the course. It
// owns the run's physical state machine, the order of the physics step (ground probe, vehicle
// behaviour, course rules, stop check, sinking), every way a run ends, the distance and the
// vehicle swap. Vehicle behaviours see it through IVehicleHost. Its presentation side lives in
// two components on the same object, which it sets up as it is created: PlayerVisualRig (model,
// capsule, seat, poses, flash) and PlayerCameraTarget; the visual operations below forward to
// them.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "economy/upgrades/IUpgradeVisualTarget.h"
#include "game/player/CharacterState.h"
#include "game/player/IVehicleHost.h"
#include "game/world/ICoursePlayer.h"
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
struct PhysicsMaterial;
class Rigidbody;
class SphereCollider;
class Transform;
} // namespace Platform

namespace Kestova {

class CharacterAnimationBehavior;
class IBoosterVisual;
class CharacterEjectBehavior;
class IMoveInput;
class IWaterVolume;
class MovementBehavior;
class PlayerCameraTarget;
class PlayerVisualRig;
class RopePointBehavior;
class VehicleData;
class VehicleVisualBehavior;

class PlayerController : public Platform::Behaviour, public IUpgradeVisualTarget, public IVehicleHost, public ICoursePlayer {
public:
    static constexpr float GroundProbeHeight = 0.5f;     // m above the origin where the probe starts
    static constexpr float RocketAcceleration = 40.0f;   // m/s^2 towards the rocket speed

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
    // Inside the player's own hierarchy.
    Platform::BoxCollider* bodyCollider = nullptr; // car body box, fitted by the car
    Platform::Transform* characterVisual = nullptr;
    CharacterAnimationBehavior* characterAnimation = nullptr; // passed to the ejection
    CharacterEjectBehavior* eject = nullptr;                  // plays the crash and water ejections
    // The visual settings are on PlayerVisualRig, the camera yaw settings on PlayerCameraTarget.

    Platform::Event<> OnRunFinished;
    Platform::Event<> OnCrashed;
    Platform::Event<> OnVisualChanged; // raised by the visual rig
    Platform::Event<Platform::Vector3> OnSplashed;
    Platform::Event<Platform::Vector3> OnFinishReached;

    PlayerController();
    ~PlayerController() override;

    static PlayerController* Instance();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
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
    void FinishRun() override;

    // Course, props, pickups, boosters.
    void Fail() override;
    void Crash(Platform::Collider* obstacle) override;
    void EnterWater(IWaterVolume& water) override;
    void ReachFinish(Platform::Vector3 crossPoint) override;
    void AddSpeed(float amount) override;
    void StartRocket(float speed);
    void StopRocket();
    void ApplyKnockback(float speedMultiplier) override;
    void BreakThrough(float speedMultiplier) override;
    // Also shows or hides the shield.
    void SetIronSkinActive(bool isActive);
    // The booster visuals on this object (none when it has no booster visual component).
    void SetBoostFireActive(bool isActive);
    void PlayBoostLoop(const std::string& clip);
    void StopBoostLoop();
    void SwapVehicle(std::shared_ptr<VehicleData> vehicle);
    void RevertVehicle();
    virtual void OnEffectActivated(const std::string& effectId);

    // Queries.
    CharacterState State() const override { return state; }
    float Speed() const override;
    float DistanceTraveled() const;
    Platform::Vector3 RunEndPosition() const;
    Platform::Vector3 CourseForward() const override { return courseForward; }
    Platform::Vector3 LaunchPosition() const { return launchPosition; }
    Platform::Vector3 LaunchForward() const { return launchForward; }
    bool IsEjected() const override; // the ejection is playing
    bool CanFly() const override;
    // ICoursePlayer
    bool IsLaunched() const override { return state == CharacterState::Launched; }
    Platform::Vector3 CoursePosition() const override { return BodyPosition(); }
    bool IsIronSkinActive() const override { return ironSkinActive; }
    float RocketSpeed() const { return rocketSpeed; }
    // Time stopped so far, as whole fixed steps.
    float StoppedTimer() const;
    bool IsVehicleRevertPending() const { return vehicleRevertPending; }
    Platform::Vector2 MoveValue() const override;
    Platform::Rigidbody* GetRigidbody() const override { return body; }
    Platform::Transform& BodyTransform() const override { return transform(); }
    Platform::BoxCollider* BodyCollider() const override { return bodyCollider; }
    Platform::CapsuleCollider* Capsule() const;
    Platform::SphereCollider* GroundSphere() const;
    MovementBehavior* ActiveBehavior() const { return activeBehavior; }
    MovementBehavior* DefaultBehavior() const { return defaultBehavior.get(); }
    const std::shared_ptr<VehicleData>& CurrentVehicle() const { return currentVehicle; }
    bool IsGrounded() const override { return grounded; }
    Platform::Collider* GroundCollider() const override { return groundCollider.Get(); }
    const std::shared_ptr<Platform::PhysicsMaterial>& GroundSurfaceMaterial() const override { return groundMaterial; }
    Platform::Vector3 GroundPoint() const override { return groundPoint; }
    Platform::Vector3 GroundNormal() const override { return groundNormal; }
    Platform::Vector3 PreStepVelocity() const override { return preStepVelocity; }
    VehicleVisualBehavior* ActiveVisual() const override;
    Platform::Transform* ActiveVisualOverride() const;
    // Signed degrees from the course to the flat heading; positive to the right.
    float GetCourseAngle(Platform::Vector3 heading) const override;
    // The turn input faded out between the soft and the max course angle, unless it turns back.
    float LimitTurn(Platform::Vector3 heading, float turn) const override;
    int GetTrackContacts(std::span<TrackContact> contacts);

    // The presentation side (none only before the player is created).
    PlayerVisualRig* VisualRig() const override { return rig; }
    PlayerCameraTarget* CameraTargetBehavior() const { return cameraTarget; }
    RopePointBehavior* RopePoint() const;
    Platform::Transform* CameraTarget() const;
    Platform::Transform* CrashCameraTarget() const;
    Platform::Transform* FocusPoint() const;
    float CameraYaw() const;
    void FitToVehicleVisual(Platform::Transform* model, bool characterVisible);
    void SwapVisual(const Platform::Prefab& overrideTemplate, bool hideRider);
    // Box of the model's active meshes in `space`'s local frame (the player's when null).
    Platform::Bounds GetLocalBounds(Platform::Transform* model, Platform::Transform* space = nullptr) const;
    void SetVisualPose(float yaw, float vehicleRoll, float riderRoll, float pitch);
    void SetVisualRotation(Platform::Quaternion rotation, Platform::Vector3 pivot);
    void SetVisualOffset(Platform::Vector3 offset);
    Platform::Vector3 GetVisualCenter() const;
    // Runs the camera-target step with an explicit frame time.
    void UpdateCameraTarget(float deltaTime);

    // IUpgradeVisualTarget
    Platform::Transform* FocusPoint() override;
    std::vector<Platform::Transform*> UpgradeFxPoints() override { return {}; }
    std::vector<Platform::Transform*> UpgradeScaleTargets() override;
    float UpgradeFocusPadding() override;
    void SetPermanentVisual(const Platform::Prefab& prefab) override;

private:
    void ProbeGround();
    void SinkStep(float dt);
    void CourseBrakeStep(float dt);
    void RocketStep(float dt);
    void StopCheck();
    void ApplyRevert();
    IBoosterVisual* BoosterVisual();
    void HideBoosterVisuals();
    void SetBodyCollidersEnabled(bool value);
    void CreateDefaultBehavior();
    void Retire(std::unique_ptr<MovementBehavior>& behavior);
    Platform::Vector3 BodyPosition() const;
    Platform::Quaternion BodyRotation() const;
    Platform::Vector3 Velocity() const;
    void SetVelocity(Platform::Vector3 value);
    bool IsKinematic() const;

    Platform::Rigidbody* body = nullptr;
    // Components of the player object, set up by it.
    PlayerVisualRig* rig = nullptr;
    PlayerCameraTarget* cameraTarget = nullptr;
    // The steering stick lives on a page, which may go before the player.
    Platform::Ref<IMoveInput> moveInput;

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
    int stoppedSteps = 0;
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
    // On this object; looked up on first use, so a prefab may add it after the controller.
    IBoosterVisual* boosterVisual = nullptr;
    bool boosterVisualLooked = false;
};

} // namespace Kestova
