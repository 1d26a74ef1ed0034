#pragma once
// The airplane's arcade flight: it owns the whole velocity. Each step it reads the body's
// velocity (with the engine's gravity of the last step), decides a direction of motion and a
// speed from lift, stall, pitch, bank, drag, weight and a limited engine, and writes them back.
// Pitch and bank are shown on the visual anchor only; the body turns about world up alone.
// A hard touchdown or a hard hit on a steep surface blows the model apart and ends the run.
#include "game/player/FlightSettings.h"
#include "game/player/MovementBehavior.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class PlaneWreckBehavior;
class VehicleVisualBehavior;

class AirplaneMovementBehavior : public MovementBehavior {
public:
    static constexpr float MaxCrashNormalY = 0.6f;   // contacts more upward than this never crash
    static constexpr float IdlePullDeadZone = 0.05f; // pull below this counts as none

    AirplaneMovementBehavior(const FlightSettings& settings, float drag, float stallSpeed, float liftResponse, float fuelCapacity);

    void OnEnter(IVehicleHost& character) override;
    void OnExit(IVehicleHost& character) override;
    void TickMovement(IVehicleHost& character) override;
    void TickVisual(IVehicleHost& character) override;
    void OnCollision(IVehicleHost& character, const Platform::Collision& collision) override;
    bool HasFuel() const override { return true; }
    float FuelShare() const override { return fuelCapacity > 0.0f ? fuel / fuelCapacity : 0.0f; }

    float Pitch() const { return pitch; }
    float Bank() const { return bank; }
    float Fuel() const { return fuel; }
    float Throttle() const { return throttle; }
    float DiveShare() const { return diveShare; }
    float LiftShare() const { return lift; }
    float Drag() const { return drag; }
    float StallSpeed() const { return stallSpeed; }

private:
    void ApplyPose(IVehicleHost& character);
    void CrashPlane(IVehicleHost& character, Platform::Vector3 velocity);
    PlaneWreckBehavior* Wreck(IVehicleHost& character) const;

    FlightSettings settings;
    float drag;
    float stallSpeed;
    float liftResponse;
    float fuelCapacity;

    float pitch = 0.0f;
    float bank = 0.0f;
    float bankVelocity = 0.0f;
    bool isPitchInitialized = false;
    bool wasGrounded = true;
    Platform::Vector3 airVelocity{0.0f};
    Platform::Vector3 lastDirection{0.0f};
    float lastSpeed = 0.0f;
    float diveShare = 0.0f;
    float fuel = 0.0f;
    float throttle = 0.0f;
    float propellerAngle = 0.0f;
    float lift = 0.0f;
    // The pivot belongs to the model it was measured on; another model needs a new one.
    const VehicleVisualBehavior* pivotVisual = nullptr;
    Platform::Vector3 visualPivot{0.0f};
    bool crashed = false;
};

} // namespace Kestova
