#pragma once
// The car on wheel colliders built from the model's wheels: body mass properties, body box,
// per-wheel surface grip and rolling resistance, speed- and grip-limited steering with Ackermann
// geometry, yaw assist on the ground and yaw control in the air, the roof timer, and the model's
// dust, sparks and skid trails. Nothing allocates per physics step once the vehicle is set up.
#include <memory>
#include <vector>

#include "game/player/CarSettings.h"
#include "game/player/MovementBehavior.h"
#include "game/player/SurfaceSettings.h"
#include "game/world/SurfaceResolver.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Rigidbody;
class WheelCollider;
} // namespace Platform

namespace Kestova {

class CarVisualBehavior;
class IVehicleHost;
class VehicleVisualBehavior;
class SurfaceDatabase;

class CarMovementBehavior : public MovementBehavior {
public:
    static constexpr float FlippedUp = 0.2f;            // body up.y below which the car is flipped
    static constexpr float ScrapeUp = 0.35f;            // body up.y below which it may scrape
    static constexpr float ScrapeProbeDistance = 1.6f;  // m
    static constexpr float AsymptoteSlipFactor = 2.4f;  // sideways asymptote slip = peak slip x this
    static constexpr float SubstepSpeedThreshold = 5.0f; // m/s
    static constexpr int SubstepsBelow = 12;
    static constexpr int SubstepsAbove = 15;

    // The steering bounds at one forward speed, degrees.
    struct SteeringLimits {
        float speedLock = 0.0f;
        float gripLock = 0.0f;
        float rateLock = 0.0f;
        float normalMax = 0.0f;
        float driftMax = 0.0f;
    };

    CarMovementBehavior(const CarSettings& settings, float grip, float rollingResistance, float drag,
                        std::shared_ptr<SurfaceDatabase> surfaceDatabase, std::vector<SurfaceSettings> surfaces);
    ~CarMovementBehavior() override;

    void OnEnter(IVehicleHost& character) override;
    void OnExit(IVehicleHost& character) override;
    void TickMovement(IVehicleHost& character) override;
    void TickVisual(IVehicleHost& character) override;
    int GetTrackContacts(IVehicleHost& character, std::span<TrackContact> contacts) override;

    // Steering bounds for a forward speed, with the current mean grip multiplier (or `meanGrip`).
    SteeringLimits GetSteeringLimits(float forwardSpeed) const;
    SteeringLimits GetSteeringLimits(float forwardSpeed, float meanGripMultiplier) const;
    // Share of `lowSpeedBrake` that acts at speed s: 1 up to `lowSpeedBrakeSpeed`, 0 from twice it.
    float LowSpeedBrakeShare(float speed) const;
    // The steering target for a stick x (before the course limit).
    float TargetSteerAngle(float stickX, const SteeringLimits& limits) const;

    const CarSettings& Settings() const { return settings; }
    float Grip() const { return grip; }
    float RollingResistance() const { return rollingResistance; }
    float Drag() const { return drag; }
    const std::shared_ptr<SurfaceDatabase>& GetSurfaceDatabase() const { return surfaceDatabase; }
    const std::vector<SurfaceSettings>& Surfaces() const { return surfaces; }
    // nullptr when the type has no entry.
    const SurfaceSettings* FindSurface(SurfaceType type) const;

    float SteerAngle() const { return steerAngle; }
    void SetSteerAngle(float degrees) { steerAngle = degrees; }
    int WheelCount() const { return static_cast<int>(wheels.size()); }
    Platform::WheelCollider* GetWheelCollider(int index) const;
    bool IsFrontWheel(int index) const;
    float WheelSteer(int index) const;
    float WheelSpin(int index) const;
    float WheelGripMultiplier(int index) const;
    float WheelResistanceMultiplier(int index) const;
    SurfaceType WheelSurface(int index) const;
    // Rest position in the body frame with the rear-axle offset removed from z.
    Platform::Vector3 WheelRestLocal(int index) const;
    float Wheelbase() const { return wheelbase; }
    float RearAxleZ() const { return rearAxleZ; }
    // Time on the roof so far, as whole fixed steps.
    float FlippedTime() const;
    float DustAmount() const { return dustAmount; }
    Platform::Color DustColor() const { return dustColor; }
    float SparksAmount() const { return sparksAmount; }
    bool IsSkidding() const { return isSkidding; }
    CarVisualBehavior* Visual() const { return visual; }
    // How many times wheel colliders were created (a test aid for the model swap rule).
    int WheelColliderBuilds() const { return wheelColliderBuilds; }

private:
    struct WheelState {
        bool isFront = false;
        Platform::Vector3 restLocal{0.0f};
        Platform::Vector3 poseLocalPosition{0.0f};
        Platform::Quaternion poseLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float steer = 0.0f;
        float spin = 0.0f;
        float gripMultiplier = 1.0f;
        float resistanceMultiplier = 1.0f;
        SurfaceType surface = SurfaceType::Normal;
        Platform::Vector3 lastGroundPoint{0.0f}; // where an airborne wheel's track contact stays
        bool onTerrain = false;
    };

    const WheelState* WheelAt(int index) const;

    void SetUpVehicle(IVehicleHost& player);
    void FitBodyBox(IVehicleHost& player);
    void BuildWheelColliders(IVehicleHost& player, int count);
    void ConfigureWheel(int index);
    void SetTyreGrip(Platform::WheelCollider& wheel, float peak) const;
    void DropWheelColliders();
    void ClearEffects();
    void PushEffects();
    void YawAssist(Platform::Rigidbody& body, float forwardSpeed, Platform::Vector3 up);
    void AirControl(IVehicleHost& player, Platform::Rigidbody& body, Platform::Vector3 forward, Platform::Vector3 up, float stick);
    bool VisualChanged(const IVehicleHost& player) const;

    CarSettings settings;
    float grip;
    float rollingResistance;
    float drag;
    std::shared_ptr<SurfaceDatabase> surfaceDatabase;
    std::vector<SurfaceSettings> surfaces;

    Platform::Ref<IVehicleHost> owner; // the player, through its host interface
    CarVisualBehavior* visual = nullptr;
    // The active visual the vehicle was last set up for (the Ref tells a destroyed one apart).
    VehicleVisualBehavior* setUpFor = nullptr;
    Platform::Ref<VehicleVisualBehavior> setUpForRef;
    bool setUp = false;
    std::vector<Platform::WheelCollider*> wheelColliders;
    std::vector<WheelState> wheels;
    float wheelbase = 1.0f;
    float rearAxleZ = 0.0f;
    float steerAngle = 0.0f;
    int flippedSteps = 0;
    float meanGripMultiplier = 1.0f;
    float dustAmount = 0.0f;
    Platform::Color dustColor{1.0f, 1.0f, 1.0f, 1.0f};
    float sparksAmount = 0.0f;
    bool isSkidding = false;
    int wheelColliderBuilds = 0;
    SurfaceResolver surfaceResolver;
};

} // namespace Kestova
