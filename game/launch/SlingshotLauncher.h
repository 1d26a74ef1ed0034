#pragma once
// A pair of poles with an elastic band. The band is a chain of unit-mass points joined by
// springs that only pull; its ends, and the arc wrapped round the loaded rope point, are pinned
// to a goal shape. Tautness follows the tension, and the free side points are blended towards the
// goal by it, so a slack band hangs and wobbles, a pulled one lies on its goal, and a released one
// snaps back to the straight line and oscillates. The band runs in late update, after the game
// flow and the player have moved the anchors and the rope point, and only while something looks
// at what is drawn; its arrays are allocated once per segment count and reused.
#include <array>
#include <span>
#include <vector>

#include "game/launch/Launcher.h"
#include "platform/services/SoundService.h"

namespace Platform {
class LineRenderer;
}

namespace Kestova {

class RopePointBehavior;

class SlingshotLauncher : public Launcher {
public:
    static constexpr float RopeStepTime = 1.0f / 240.0f; // s
    static constexpr float TautBlendTime = 0.1f;         // s
    static constexpr float RopeMaxDeltaTime = 0.05f;     // s
    // An unloaded band whose anchors stand still and whose points all move slower than this has
    // settled: it is left as it is until something moves.
    static constexpr float RopeRestSpeed = 0.002f; // m/s
    static constexpr const char* StretchSound = "rubber_stretch";

    float minAngle = 20.0f; // degrees of elevation at angle 0
    float maxAngle = 45.0f; // degrees of elevation at angle 1
    float maxYaw = 20.0f;   // degrees of yaw at side +-1
    Platform::LineRenderer* rope = nullptr;
    // Band ends; taken from the visual, which may be exchanged (hence weak).
    Platform::Ref<Platform::Transform> leftRopeAnchor;
    Platform::Ref<Platform::Transform> rightRopeAnchor;
    int arcSegments = 10; // replaced by the rope point's own value at Load
    int sideSegments = 6;
    float restLengthRatio = 0.6f; // unloaded rest length, share of the anchor span
    float bandStiffness = 20000.0f;
    float bandDamping = 60.0f;
    float airDrag = 3.0f;  // 1/s
    float gravity = 1.5f;  // m/s^2
    float teleportDistance = 1.0f; // m; a larger jump of the left end re-seeds the band
    float tautStart = 0.05f;
    float tautFull = 1.0f;
    float slackLengthRatio = 1.0075f;
    float maxPullBack = 1.5f; // m at tension 1

    ~SlingshotLauncher() override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Load(RopePointBehavior* target) override;
    void SetAim(float tension01, float angle01, float side) override;
    void Release() override;
    void StopStretchLoop();
    bool HoldsPlayer() const override { return true; }
    // Where the player is drawn to while aiming, relative to its rest position.
    Platform::Vector3 PullOffset() const override;
    // The launcher's world rotation turned by the yaw.
    Platform::Quaternion AimRotation() const override;
    int RopePointCount() const { return arcSegments + 2 * sideSegments + 1; }
    // Takes the loaded rope point's arc segments and reallocates the band.
    void RebuildRope();
    Platform::Vector3 GetLaunchVelocity() const override;

    std::vector<Platform::Transform*> UpgradeFxPoints() override;
    std::vector<Platform::Transform*> UpgradeScaleTargets() override;

    // The band's steps, public for tests: the goal shape, then the simulation over a frame time.
    void FillRopeGoals();
    void SimulateRope(float deltaTime);

    float Tension() const { return tension; }
    float Angle() const { return angle; }
    float Yaw() const { return yaw; }
    RopePointBehavior* LoadedTarget() const { return loadedTarget.Get(); }
    bool IsRopeSimulated() const { return isRopeSimulated; }
    bool IsRopeResting() const { return isRopeResting; }
    bool IsStretchPlaying() const { return stretchLoop.IsPlaying(); }
    std::span<const Platform::Vector3> RopePoints() const { return ropePoints; }
    std::span<const Platform::Vector3> RopeGoals() const { return ropeGoals; }
    std::span<const Platform::Vector3> RopeVelocities() const { return ropeVelocities; }

protected:
    void OnVisualChanged(Platform::GameObject* visual) override;

private:
    void AllocateRope();
    // Copies the goals into the points and previous goals, zeroes the velocities.
    void SeedRope();
    void PushRopeToRenderer();
    bool IsPinned(int index) const;

    float tension = 0.0f; // 0..1
    float angle = 20.0f;  // degrees
    float yaw = 0.0f;     // degrees
    Platform::Ref<RopePointBehavior> loadedTarget;
    std::array<Platform::Ref<Platform::Transform>, 2> poles;
    bool hasPoles = false;
    std::vector<Platform::Vector3> ropeGoals;
    std::vector<Platform::Vector3> ropePreviousGoals;
    std::vector<Platform::Vector3> ropePoints;
    std::vector<Platform::Vector3> ropeVelocities;
    std::vector<Platform::Vector3> ropeForces;
    bool isRopeSimulated = false;
    bool isRopeResting = false;
    Platform::SoundHandle stretchLoop;
};

} // namespace Kestova
