#pragma once
// A body moved by the physics. Its colliders are the enabled colliders on its object and on
// children that have no nearer body. Defaults: mass 1 kg, drag 0, angular drag 0.05, gravity on,
// not kinematic, no interpolation, 6 solver iterations. Forces added during a fixed update or a
// pre-step listener act in the coming step. Bad values (NaN, non-positive masses) are refused
// with an engine-log error naming the object and leave the body as it was.
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Collider;
class PhysicsWorld;
struct BodyData;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate };

namespace RigidbodyConstraints {
enum : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
} // namespace RigidbodyConstraints

class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return massValue; }
    void SetMass(float kg); // > 0

    // Local centre of mass; automatic (volume-weighted over the colliders) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const; // rad/s, world axes
    void SetAngularVelocity(Vector3 value);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    float drag() const { return dragValue; }               // 1/s: v *= max(0, 1 - drag dt) per step
    void SetDrag(float value);
    float angularDrag() const { return angularDragValue; } // 1/s
    void SetAngularDrag(float value);
    float maxAngularVelocity() const { return maxAngularVelocityValue; } // rad/s
    void SetMaxAngularVelocity(float value);

    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool value);
    RigidbodyInterpolation interpolation() const { return interpolationMode; }
    void SetInterpolation(RigidbodyInterpolation value);
    std::uint32_t constraints() const { return constraintFlags; }
    void SetConstraints(std::uint32_t flags); // RigidbodyConstraints; world axes
    // The world solves with the largest count among its bodies.
    int solverIterations() const { return positionIterations; }
    void SetSolverIterations(int value);
    int solverVelocityIterations() const { return velocityIterations; }
    void SetSolverVelocityIterations(int value);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    // The body pose at the last physics step (the object's origin, not the centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports: the object and the body move at once, velocity unchanged.
    void SetPosition(Vector3 value);
    void SetRotation(Quaternion value);
    // Kinematic bodies travel to the pose during the next step, pushing dynamic bodies with the
    // velocity that covers the distance; dynamic bodies are teleported there.
    void MovePosition(Vector3 value);
    void MoveRotation(Quaternion value);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    bool Check(Vector3 v, const char* what) const;
    bool Check(float v, const char* what) const;
    std::unique_ptr<BodyData> data;
    float massValue = 1.0f;
    float dragValue = 0.0f;
    float angularDragValue = 0.05f;
    float maxAngularVelocityValue = 50.0f;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyInterpolation interpolationMode = RigidbodyInterpolation::None;
    std::uint32_t constraintFlags = RigidbodyConstraints::None;
    int positionIterations = 6;
    int velocityIterations = 1;
};

} // namespace Platform
