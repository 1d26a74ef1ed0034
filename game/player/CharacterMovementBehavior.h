#pragma once
// The sled: the physics engine's own sliding, shaped. The stick turns the velocity and builds a
// carving offset between heading and motion; the body heading follows the motion; an upgrade
// gives back part of the ground friction; a landing keeps its speed along the ground; a hard
// hit on a steep obstacle throws the rider off. Lean, yaw and slope alignment are visual only.
#include "game/player/MovementBehavior.h"
#include "game/player/SledFeelSettings.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class CharacterMovementBehavior : public MovementBehavior {
public:
    static constexpr float MinHeadingSpeed = 0.5f;   // m/s along the ground below which nothing carves
    static constexpr float MaxCrashNormalY = 0.5f;   // contacts more upward than this are ground
    static constexpr float DefaultFriction = 0.6f;
    static constexpr float HeadingMaxRate = 90.0f;   // degrees/s
    static constexpr float HeadingHoldSpeed = 2.0f;  // m/s
    static constexpr float HeadingFollowSpeed = 6.0f; // m/s

    CharacterMovementBehavior(const SledFeelSettings& feel, float crashImpactSpeed, float frictionRelief)
        : feel(feel), crashImpactSpeed(crashImpactSpeed), frictionRelief(frictionRelief) {}

    void OnEnter(IVehicleHost& character) override;
    void OnExit(IVehicleHost& character) override;
    void TickMovement(IVehicleHost& character) override;
    void TickVisual(IVehicleHost& character) override;
    void OnCollision(IVehicleHost& character, const Platform::Collision& collision) override;
    bool CameraHeadingFromVelocity() const override { return false; }
    float CameraYawOffset() const override { return appliedSteerAngle * feel.cameraSteerFollow; }

    float SteerValue() const { return steerValue; }
    float SteerAngle() const { return steerAngle; }
    float AppliedSteerAngle() const { return appliedSteerAngle; }
    float FrictionRelief() const { return frictionRelief; }
    float VisualLean() const { return visualLean; }

private:
    Platform::Vector3 FrictionReliefAcceleration(IVehicleHost& character, Platform::Vector3 v) const;
    Platform::Vector3 Carve(IVehicleHost& character, float x, Platform::Vector3 v, Platform::Quaternion& r, float dt);
    float SpeedFactor(Platform::Vector3 v) const;

    SledFeelSettings feel;
    float crashImpactSpeed;
    float frictionRelief;

    float steerValue = 0.0f;
    float steerAngle = 0.0f;
    float appliedSteerAngle = 0.0f;
    float visualYaw = 0.0f;
    float visualLean = 0.0f;
    float visualPitch = 0.0f;
    float visualRoll = 0.0f;
};

} // namespace Kestova
