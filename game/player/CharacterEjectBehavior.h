#pragma once
// Throws the rider off the player. After a crash: a ballistic flight that clears the obstacle
// and glances along walls, a landing, a slide, lying still, getting up facing the camera, a
// wave, then the completion callback. After a splash: the rider pops up and sinks, tilting back.
// The rider is moved out of the player's hierarchy while it plays and put back by Stop.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class Collider;
struct RaycastHit;
class Rigidbody;
class Transform;
} // namespace Platform

namespace Kestova {

class CharacterAnimationBehavior;

class CharacterEjectBehavior : public Platform::Behaviour {
public:
    enum class Phase { None = 0, Flying = 1, Sliding = 2, Sequence = 3, Sinking = 4 };

    static constexpr float GroundNormalY = 0.5f;
    static constexpr float GroundSnapHeight = 1.0f;
    static constexpr float WallProbeHeight = 0.3f;
    static constexpr float MaxFlightTime = 4.0f;
    static constexpr float NearFaceClearance = 0.1f;

    int groundMask = ~0;
    float forwardSpeedMultiplier = 0.6f;
    float minForwardSpeed = 4.0f;    // m/s
    float upSpeed = 6.0f;            // m/s
    float maxUpSpeed = 10.0f;        // m/s
    float obstacleClearance = 0.5f;  // m
    float glanceSpeed = 3.0f;        // m/s
    float tumbleSpeed = 540.0f;      // degrees/s
    float slideFriction = 10.0f;     // m/s^2
    float lieSharpness = 10.0f;      // 1/s
    float lyingHeight = 0.3f;        // m
    float lieDuration = 0.6f;        // s
    float getUpDuration = 0.8f;      // s
    Platform::Ease getUpEase = Platform::Ease::InOutCubic;
    float waveHoldDuration = 1.2f;   // s
    float waterDriftMultiplier = 0.4f;
    float waterPopSpeed = 1.5f;      // m/s
    float waterDrag = 2.0f;          // 1/s
    float waterSinkSpeed = 0.6f;     // m/s
    float waterTiltSpeed = 40.0f;    // degrees/s
    float waterMaxTilt = 70.0f;      // degrees

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Play(Platform::Transform* visual, CharacterAnimationBehavior* characterAnimation, Platform::Vector3 impactVelocity,
              Platform::Collider* obstacle, std::function<void()> onFinished);
    void PlayWater(Platform::Transform* visual, CharacterAnimationBehavior* characterAnimation, Platform::Vector3 entryVelocity);
    void Stop();

    bool IsActive() const { return phase != Phase::None; }
    Phase CurrentPhase() const { return phase; }
    Platform::Transform* CameraTarget() const { return cameraTarget; }
    Platform::Vector3 Velocity() const { return velocity; }
    Platform::Vector3 GroundPoint() const { return groundPoint; }
    Platform::Vector3 FlatDirection() const { return flatDirection; }
    float FlightTime() const { return flightTime; }

    // The frame steps with an explicit frame time (Update passes the frame's).
    void Step(float dt);

private:
    void Detach(Platform::Transform* visual, CharacterAnimationBehavior* animation);
    void SetFlatDirection(Platform::Vector3 direction);
    Platform::Vector3 FlatFrom(Platform::Vector3 velocity) const;
    float ClearingUpSpeed(Platform::Collider* obstacle, float forwardSpeed) const;
    bool Cast(Platform::Vector3 from, Platform::Vector3 to, Platform::RaycastHit& hit) const;
    void Fly(float dt);
    void Land(Platform::Vector3 point);
    void Slide(float dt);
    void GetUp();
    void Wave();
    void Finish();
    void Sink(float dt);
    void TurnRider(float degrees);

    Phase phase = Phase::None;
    Platform::Transform* visual = nullptr;
    CharacterAnimationBehavior* characterAnimation = nullptr;
    std::function<void()> onFinished;
    Platform::Transform* visualParent = nullptr;
    Platform::Vector3 visualLocalPosition{0.0f};
    Platform::Quaternion visualLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Vector3 velocity{0.0f};
    Platform::Vector3 flatDirection{0.0f, 0.0f, 1.0f};
    Platform::Vector3 launchDirection{0.0f, 0.0f, 1.0f};
    Platform::Vector3 groundPoint{0.0f};
    Platform::Quaternion lyingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float flightTime = 0.0f;
    float waterTilt = 0.0f;
    Platform::Vector3 getUpStartPosition{0.0f};
    float getUpStartYaw = 0.0f;
    float getUpTargetYaw = 0.0f;
    Platform::Transform* cameraTarget = nullptr; // a child: "Crash Camera Target"
    Platform::Rigidbody* body = nullptr;
    Platform::TweenCase sequenceTweenCase;
};

} // namespace Kestova
