#pragma once
// The car model: wheels (steer and spin transforms), the body used to fit the body box, and the
// effects driven by the car behaviour (dust, sparks, skid trails).
#include <vector>

#include "game/player/VehicleVisualBehavior.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class ParticleSystem;
class TrailRenderer;
class Transform;
} // namespace Platform

namespace Kestova {

class CarVisualBehavior : public VehicleVisualBehavior {
public:
    static constexpr float DefaultWheelRadius = 0.3f; // m without a wheel mesh

    struct Wheel {
        Platform::Transform* steer = nullptr; // optional, turned about y for steering
        Platform::Transform* spin = nullptr;  // rolled about its x axis
        bool isFront = false;

        Wheel() = default;
        Wheel(Platform::Transform* steer_, Platform::Transform* spin_, bool isFront_) : steer(steer_), spin(spin_), isFront(isFront_) {}

        // Derived on first use.
        Platform::Transform* Root();
        Platform::Vector3 RootRestPosition();
        float Radius();

    private:
        friend class CarVisualBehavior;
        void Derive();
        bool derived = false;
        Platform::Transform* root = nullptr;
        Platform::Vector3 rootRestPosition{0.0f};
        float radius = DefaultWheelRadius;
        bool held = false;
        float heldSteer = 0.0f, heldSpin = 0.0f;
    };

    std::vector<Wheel> wheels;
    Platform::Transform* body = nullptr;
    Platform::ParticleSystem* dust = nullptr;
    Platform::ParticleSystem* sparks = nullptr;
    std::vector<Platform::TrailRenderer*> skidTrails;

    void Awake() override;

    int WheelCount() const { return static_cast<int>(wheels.size()); }
    Platform::Transform* Body() const { return body; }
    bool IsFrontWheel(int index) const;
    // The wheel root's rest position in world space.
    Platform::Vector3 GetWheelRestWorldPosition(int index);
    float GetWheelRadius(int index);
    // Root to the world position; steer local rotation = yaw steerAngle, spin = pitch spinAngle
    // (degrees).
    void SetWheelPose(int index, Platform::Vector3 worldPosition, float steerAngle, float spinAngle);
    // As SetWheelPose for a frame nothing looks at: the root is placed now (where it lands depends
    // on the frame as it is now) but the steer and spin turns are written only by ApplyHeldPoses,
    // so a headless run does not work out and write them every frame.
    void HoldWheelPose(int index, Platform::Vector3 worldPosition, float steerAngle, float spinAngle);
    // Writes the held poses (before anything measures the model); a no-op when none is held.
    void ApplyHeldPoses();
    void ResetWheels();
    // Dust rate = full rate x amount with the colour as start colour, sparks = full rate x amount,
    // skid trails emit exactly while skidding.
    void UpdateEffects(float dustAmount, Platform::Color dustColor, float sparksAmount, bool isSkidding);

    float DustFullRate() { RememberRates(); return dustFullRate; }
    float SparksFullRate() { RememberRates(); return sparksFullRate; }

private:
    Wheel* WheelAt(int index);
    void RememberRates();
    bool anyHeld = false;
    bool ratesRemembered = false;
    float dustFullRate = 0.0f;
    float sparksFullRate = 0.0f;
};

} // namespace Kestova
