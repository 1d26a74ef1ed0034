#pragma once
// A vehicle wheel: a ray-cast suspension and a slip-curve tyre acting on the Rigidbody found in
// its parents. It is not a Collider (it has no shape in the world); every physics step, before
// the integration, it casts from its centre along its local -Y (ignoring the body's own
// colliders and every trigger), pushes the body with spring and damper along the ground normal,
// and applies the forward and sideways tyre forces, both at the force application point.
//
// Suspension: the centre marks the top of travel. With D the suspension distance, r the radius
// and h the hit distance, compression x = clamp(D + r - h, 0, D) (0 fully extended). The spring
// is linear about the target position t: F = max(0, k (x - t D) + c dx/dt). Under a static load
// W the wheel therefore settles W / k above the target; a spring rate k = w^2 m_s (w the corner's
// natural frequency, m_s the sprung mass) puts it g / w^2 above.
//
// Tyre: the friction curves give load coefficients; force = normal load x curve(slip) x grip,
// grip = the ground's material dynamic friction / 0.6 when the ground collider has a material,
// else 1. Forward slip = (v_long - w r) / max(|v_long|, 1 m/s): negative while driving, positive
// while braking. Sideways slip = atan(v_lat / max(|v_long|, 1 m/s)) in radians. No force ever
// exceeds what would stop the contact's sliding within one step for the wheel's sprung mass.
// The wheel spin integrates motor, brake, spin damping and the road's reaction in sub-steps
// (ConfigureVehicleSubsteps), implicitly in the road's stiffness so stiff curves stay stable.
// See docs/wheel-collider.md.
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace Platform {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N s/m
    float targetPosition = 0.5f;  // 0 fully extended .. 1 fully compressed
};

class WheelCollider final : public Behaviour {
public:
    WheelCollider();
    ~WheelCollider() override;

    // Setters refuse bad values (NaN, out of range) with an engine-log error naming the object.
    Vector3 center() const { return centerValue; } // local top of travel
    void SetCenter(Vector3 value);
    float radius() const { return radiusValue; } // m, > 0
    void SetRadius(float value);
    float mass() const { return massValue; } // kg, > 0
    void SetMass(float value);
    float wheelDampingRate() const { return dampingRate; } // N m s: spin damping torque per rad/s
    void SetWheelDampingRate(float value);
    float suspensionDistance() const { return travel; } // m, >= 0
    void SetSuspensionDistance(float value);
    // m along the body's up from the bottom of the wheel at its target position.
    float forceAppPointDistance() const { return appPointDistance; }
    void SetForceAppPointDistance(float value);
    const JointSpring& suspensionSpring() const { return spring; }
    void SetSuspensionSpring(JointSpring value); // spring, damper >= 0, target 0..1
    const WheelFrictionCurve& forwardFriction() const { return forwardCurve; }
    void SetForwardFriction(WheelFrictionCurve value);
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysCurve; }
    void SetSidewaysFriction(WheelFrictionCurve value);

    float steerAngle() const { return steer; } // degrees about local Y, positive to the right
    void SetSteerAngle(float degrees);
    float motorTorque() const { return motor; } // N m, signed
    void SetMotorTorque(float value);
    float brakeTorque() const { return brake; } // N m, >= 0
    void SetBrakeTorque(float value);

    float rpm() const;
    float rotationSpeed() const; // degrees per second
    void SetRotationSpeed(float degreesPerSecond);

    // Sprung mass: the share of the body's mass this wheel carries at rest. Automatic (from the
    // enabled wheels' positions and the body's centre of mass) until set; setting one marks the
    // whole vehicle explicit until ResetSprungMasses.
    float sprungMass() const;
    void SetSprungMass(float kg);
    void ResetSprungMasses();

    bool isGrounded() const { return grounded; }
    // False (hit untouched) while airborne.
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel centre after suspension and its rotation: the wheel object's rotation, then the
    // steer about Y, then the spin about X.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    // Sub-steps of the wheel simulation per physics step: `below` while the body's forward speed
    // is under the threshold (m/s), `above` otherwise. Applies to every wheel on the same body.
    // Defaults 5 m/s, 3, 1.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);
    int SubstepsForSpeed(float forwardSpeed) const;

    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Vehicle;
    struct Tyre;
    void PreStep(float dt);
    bool Prepare(float dt, Tyre& tyre); // false when the step ends there (no body, airborne)
    static void Integrate(Tyre* tyres, int count);
    void Finish(const Tyre& tyre);
    void Airborne();
    bool Refuse(const char* what, float value, const char* rule) const;
    std::shared_ptr<Vehicle> SharedVehicle(Rigidbody* body);
    float ComputeSprungMass(Rigidbody& body) const;
    Vector3 RestBaseLocal() const;

    Vector3 centerValue{0.0f};
    float radiusValue = 0.5f;
    float massValue = 20.0f;
    float dampingRate = 0.25f;
    float travel = 0.3f;
    float appPointDistance = 0.0f;
    JointSpring spring{};
    WheelFrictionCurve forwardCurve = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysCurve = WheelFrictionCurve::DefaultSideways();
    float steer = 0.0f;
    float motor = 0.0f;
    float brake = 0.0f;

    float omega = 0.0f;        // rad/s
    float spinDegrees = 0.0f;  // 0..360
    float compression = 0.0f;  // m, 0 fully extended
    bool grounded = false;
    bool wasGrounded = false;
    bool warnedNoBody = false;
    WheelHit lastHit{};
    Ref<Collider> ground; // lastHit's collider, which may go before the next step
    std::shared_ptr<Vehicle> vehicle;
    PhysicsWorld* world = nullptr;
    int listener = -1;
    std::uint64_t batchedPass = 0; // the pre-step pass another wheel stepped this one in
};

} // namespace Platform
