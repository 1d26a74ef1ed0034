#pragma once
// The single wheel: its velocity is held to its heading along the ground (no sideways slide),
// with rolling inertia, rolling resistance and air drag; it bounces on hard landings and steers
// by leaning. Too slow to stay upright, it topples to one side and the run fails once it lies
// still. Tilt and wobble are visual; the body only yaws.
#include "game/player/MovementBehavior.h"
#include "game/player/WheelSettings.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class WheelMovementBehavior : public MovementBehavior {
public:
    static constexpr float FallenAngle = 90.0f;
    static constexpr float LeanSideThreshold = 3.0f;
    static constexpr float MinFallTilt = 4.0f;
    static constexpr float FallKick = 30.0f;            // degrees/s
    static constexpr float MinFallBounceSpeed = 20.0f;  // degrees/s
    static constexpr float SpinDownRate = 8.0f;         // 1/s

    WheelMovementBehavior(const WheelSettings& settings, float rollingResistance, float minStableSpeed)
        : settings(settings), rollingResistance(rollingResistance), minStableSpeed(minStableSpeed) {}

    void OnEnter(IVehicleHost& character) override;
    void OnExit(IVehicleHost& character) override;
    void TickMovement(IVehicleHost& character) override;
    void TickVisual(IVehicleHost& character) override;

    float Lean() const { return lean; }
    float SpeedAlongHeading() const { return speed; }
    float AngularSpeed() const { return angularSpeed; }
    bool IsFalling() const { return isFalling; }
    bool IsFallen() const { return isFallen; }
    float FallAngle() const { return fallAngle; }
    float FallVelocity() const { return fallVelocity; }
    int FallSide() const { return fallSide; }
    float VisualRoll() const { return visualRoll; }
    float RollingResistance() const { return rollingResistance; }
    float MinStableSpeed() const { return minStableSpeed; }

    // The frame step with an explicit frame time (TickVisual passes the frame's).
    void StepVisual(IVehicleHost& character, float dt);

private:
    float Radius(IVehicleHost& character) const;
    void StartFall();
    void FallStep(IVehicleHost& character, float dt);
    void ApplySpin(IVehicleHost& character);
    void Yaw(IVehicleHost& character, float degrees);

    WheelSettings settings;
    float rollingResistance;
    float minStableSpeed;

    float lean = 0.0f;
    float speed = 0.0f;
    float angularSpeed = 0.0f;
    float spinAngle = 0.0f;
    float wobbleTime = 0.0f;
    float visualRoll = 0.0f;
    bool wasGrounded = true;
    Platform::Vector3 airVelocity{0.0f};
    bool isFalling = false;
    float fallAngle = 0.0f;
    float fallVelocity = 0.0f;
    int fallSide = 1;
    bool isFallen = false;
    float fallenTime = 0.0f;
};

} // namespace Kestova
