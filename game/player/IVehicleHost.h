#pragma once
// What a vehicle's movement behaviour may use of the player that carries it: the body, the
// ground under it, the steering input, the course rules, the end of the run and the visual rig.
// Behaviours hold it as a Ref, never the whole controller.
#include <memory>

#include "game/player/CharacterState.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class BoxCollider;
class Collider;
struct PhysicsMaterial;
class Rigidbody;
class Transform;
} // namespace Platform

namespace Kestova {

class PlayerVisualRig;
class VehicleVisualBehavior;

class IVehicleHost {
public:
    virtual ~IVehicleHost() = default;

    // Body. The host's transform is the player's root: parts a vehicle builds (wheel colliders)
    // go under it, and components a vehicle needs on the player (a wreck) are found on it.
    virtual Platform::Rigidbody* GetRigidbody() const = 0;
    virtual Platform::Transform& BodyTransform() const = 0;
    virtual Platform::BoxCollider* BodyCollider() const = 0; // the car body box, or none
    virtual float Speed() const = 0;
    virtual Platform::Vector3 PreStepVelocity() const = 0; // the velocity before the latest contact

    // Ground, from the probe of the current step.
    virtual bool IsGrounded() const = 0;
    virtual Platform::Collider* GroundCollider() const = 0;
    virtual const std::shared_ptr<Platform::PhysicsMaterial>& GroundSurfaceMaterial() const = 0;
    virtual Platform::Vector3 GroundPoint() const = 0;
    virtual Platform::Vector3 GroundNormal() const = 0;

    // Steering input: x left/right in [-1, 1], y down/up; (0, 0) without an input.
    virtual Platform::Vector2 MoveValue() const = 0;

    // Course rules.
    virtual Platform::Vector3 CourseForward() const = 0;
    virtual float GetCourseAngle(Platform::Vector3 heading) const = 0;
    virtual float LimitTurn(Platform::Vector3 heading, float turn) const = 0;
    virtual bool IsIronSkinActive() const = 0;
    virtual bool IsEjected() const = 0;

    // End of run.
    virtual CharacterState State() const = 0;
    virtual void FinishRun() = 0;
    virtual void Fail() = 0;                               // ends the run if launched
    virtual void Crash(Platform::Collider* obstacle) = 0; // throws the rider off

    // The visual rig (model in use, poses); none only on a host without one.
    virtual PlayerVisualRig* VisualRig() const = 0;
    virtual VehicleVisualBehavior* ActiveVisual() const = 0;
};

} // namespace Kestova
