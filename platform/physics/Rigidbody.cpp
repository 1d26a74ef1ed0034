/*
 * Keeps a body's settings and passes them on to its Bullet body. Settings such as mass, drag and
 * constraints live in the component, while BodyData holds the link to the world, the Bullet body
 * and the poses. Setters check the value and store it, then either write to the Bullet body at
 * once or mark the body dirty for the world's next Flush. Forces and velocities are not stored, so
 * they have no effect without a Bullet body. Move calls only record a target pose, whereas
 * SetPosition and SetRotation change the pose at once.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

Rigidbody::Rigidbody() : data(std::make_unique<BodyData>()) {}

// Defined here because the header only declares BodyData, and unique_ptr needs the full type to
// delete it.
Rigidbody::~Rigidbody() = default;

// Logs and returns false for NaN or infinity. Callers test this first, so a bad value is reported
// even when the body is not in a world.
bool Rigidbody::Check(Vector3 v, const char* what) const
{
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        return true;
    Debug::LogError(fmt::format("[Physics]: {} must be finite, got ({}, {}, {}) on '{}'; ignored.", what, v.x, v.y, v.z, gameObject().GetName()));
    return false;
}

// For scalars where zero is a valid setting, such as no drag.
bool Rigidbody::Check(float v, const char* what) const
{
    if (std::isfinite(v) && v >= 0.0f)
        return true;
    Debug::LogError(fmt::format("[Physics]: {} must be finite and not negative, got {} on '{}'; ignored.", what, v, gameObject().GetName()));
    return false;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Impl().AddBody(*this); }

void Rigidbody::OnDisable()
{
    // The world pointer is null while the body is in no world; there is nothing to remove then.
    if (data->world)
        data->world->RemoveBody(*this);
}

// The Bullet body is not touched here: the dirty mark leaves that to the world. Outside a world
// the value simply waits in massValue.
void Rigidbody::SetMass(float kg)
{
    if (!std::isfinite(kg) || kg <= 0.0f) {
        Debug::LogError(fmt::format("[Physics]: Rigidbody mass must be positive, got {} on '{}'; it stays {}.", kg, gameObject().GetName(), massValue));
        return;
    }
    massValue = kg;
    if (data->world)
        data->world->MarkBodyDirty(*this);
}

Vector3 Rigidbody::centerOfMass() const
{
    // The automatic centre depends on the colliders, so a pending shape change is worked off
    // before reading. This getter can therefore flush the whole world.
    if (data->world && data->shapeDirty)
        data->world->Flush();
    return data->com;
}

void Rigidbody::SetCenterOfMass(Vector3 local)
{
    if (!Check(local, "Rigidbody centerOfMass"))
        return;
    // The flag marks the centre as chosen by the caller, as opposed to the automatic one.
    data->comSet = true;
    data->com = local;
    if (data->world)
        data->world->MarkBodyDirty(*this);
}

void Rigidbody::ResetCenterOfMass()
{
    data->comSet = false;
    if (data->world)
        data->world->MarkBodyDirty(*this);
}

// The local centre is turned into world axes before it is added: at (10, 0, 0) without rotation, a
// centre of (0, -0.5, 0) gives (10, -0.5, 0).
Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

Vector3 Rigidbody::velocity() const { return data->rb ? FromBt(data->rb->getLinearVelocity()) : Vector3(0.0f); }

void Rigidbody::SetVelocity(Vector3 value)
{
    if (!Check(value, "Rigidbody velocity") || !data->rb || kinematic)
        return;
    data->rb->setLinearVelocity(ToBt(value));
    // Bullet does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    data->rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return data->rb ? FromBt(data->rb->getAngularVelocity()) : Vector3(0.0f); }

void Rigidbody::SetAngularVelocity(Vector3 value)
{
    if (!Check(value, "Rigidbody angularVelocity") || !data->rb || kinematic)
        return;
    data->rb->setAngularVelocity(ToBt(value));
    data->rb->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const
{
    if (!data->rb)
        return Vector3(0.0f);
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r. With v
    // (5, 0, 0), w (0, 2, 0) and r (1, 0, 0) the result is (5, 0, -2).
    return FromBt(data->rb->getVelocityInLocalPoint(ToBt(worldPoint) - data->rb->getCenterOfMassPosition()));
}

void Rigidbody::SetDrag(float value)
{
    if (!Check(value, "Rigidbody drag"))
        return;
    dragValue = value;
    // setDamping takes both values together, so the angular one is passed again. The conversion
    // depends on the step length, for which the last step's is used.
    if (data->rb)
        data->rb->setDamping(BulletDamping(dragValue, data->world->lastDt), BulletDamping(angularDragValue, data->world->lastDt));
}

void Rigidbody::SetAngularDrag(float value)
{
    if (!Check(value, "Rigidbody angularDrag"))
        return;
    angularDragValue = value;
    if (data->rb)
        data->rb->setDamping(BulletDamping(dragValue, data->world->lastDt), BulletDamping(angularDragValue, data->world->lastDt));
}

void Rigidbody::SetMaxAngularVelocity(float value)
{
    if (Check(value, "Rigidbody maxAngularVelocity"))
        maxAngularVelocityValue = value;
}

void Rigidbody::SetIsKinematic(bool value)
{
    if (value == kinematic)
        return;
    kinematic = value;
    if (data->world) {
        // A target recorded under the old mode is dropped, since the two modes carry out a move
        // differently.
        data->hasTarget = false;
        if (value) {
            // Speed left from the dynamic phase is cleared before the rebuild, so a body that
            // turns kinematic does not keep it.
            data->rb->setLinearVelocity(btVector3(0, 0, 0));
            data->rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        data->world->RebuildBody(*this);
    }
}

void Rigidbody::SetUseGravity(bool value)
{
    gravity = value;
    if (!data->rb)
        return;
    if (value) {
        // Both calls are needed: the flag decides whether the world hands its gravity to this body
        // later, and setGravity changes what acts on it now.
        data->rb->setFlags(data->rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        data->rb->setGravity(data->world->world.getGravity());
    } else {
        data->rb->setFlags(data->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        data->rb->setGravity(btVector3(0, 0, 0));
    }
    data->rb->activate(true);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation value) { interpolationMode = value; }

void Rigidbody::SetConstraints(std::uint32_t flags)
{
    constraintFlags = flags;
    if (!data->rb)
        return;
    using namespace RigidbodyConstraints;
    // Bullet multiplies motion by these factors per world axis: FreezePositionY alone gives (1, 0,
    // 1), so the body cannot be pushed along y.
    data->rb->setLinearFactor(
        btVector3(flags & FreezePositionX ? 0.0f : 1.0f, flags & FreezePositionY ? 0.0f : 1.0f, flags & FreezePositionZ ? 0.0f : 1.0f));
    data->rb->setAngularFactor(
        btVector3(flags & FreezeRotationX ? 0.0f : 1.0f, flags & FreezeRotationY ? 0.0f : 1.0f, flags & FreezeRotationZ ? 0.0f : 1.0f));
}

void Rigidbody::SetSolverIterations(int value)
{
    if (value < 1) {
        Debug::LogError(fmt::format("[Physics]: Rigidbody solverIterations must be at least 1, got {} on '{}'; it stays {}.", value,
                                    gameObject().GetName(), positionIterations));
        return;
    }
    positionIterations = value;
    if (data->world)
        data->world->UpdateSolverIterations();
}

void Rigidbody::SetSolverVelocityIterations(int value)
{
    if (value < 1) {
        Debug::LogError(fmt::format("[Physics]: Rigidbody solverVelocityIterations must be at least 1, got {} on '{}'; it stays {}.", value,
                                    gameObject().GetName(), velocityIterations));
        return;
    }
    velocityIterations = value;
}

// Force and Acceleration act over the coming step, Impulse and VelocityChange alter the velocity
// at once. The two mass-independent modes multiply by the mass because Bullet divides by it: for 2
// kg, an Impulse of 10 adds 5 m/s, while a VelocityChange of 10 becomes an impulse of 20 and adds
// 10 m/s.
void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (!Check(force, "Rigidbody force") || !data->rb || kinematic)
        return;
    if (data->shapeDirty)
        data->world->Flush(); // impulses need the current mass
    btRigidBody& rb = *data->rb;
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(force * massValue)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(ToBt(force * massValue)); break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode)
{
    if (!Check(torque, "Rigidbody torque") || !data->rb || kinematic)
        return;
    if (data->shapeDirty)
        data->world->Flush();
    btRigidBody& rb = *data->rb;
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    // Bullet stores only the inverse inertia, so it is inverted back to turn an angular
    // acceleration into a torque. If it has no inverse, the result is a zero torque.
    auto inertiaTimes = [&](const btVector3& v) { return invI.determinant() != 0.0f ? invI.inverse() * v : btVector3(0, 0, 0); };
    switch (mode) {
    case ForceMode::Force: rb.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: rb.applyTorque(inertiaTimes(ToBt(torque))); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: rb.applyTorqueImpulse(inertiaTimes(ToBt(torque))); break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode)
{
    if (!Check(force, "Rigidbody force") || !Check(worldPoint, "Rigidbody force position") || !data->rb || kinematic)
        return;
    if (data->shapeDirty)
        data->world->Flush(); // the lever arm needs the current centre of mass and mass
    btRigidBody& rb = *data->rb;
    // The arm runs from the centre of mass, not from the object's origin. An upward force F at an
    // arm of (1, 0, 0) lifts the body and also turns it with a torque of (0, 0, F).
    const btVector3 arm = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: rb.applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: rb.applyForce(ToBt(force * massValue), arm); break;
    case ForceMode::Impulse: rb.applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: rb.applyImpulse(ToBt(force * massValue), arm); break;
    }
    rb.activate(true);
}

// In a world the physics pose counts; the transform is only the source while the body is in none.
Vector3 Rigidbody::position() const { return data->world ? data->currPos : transform().position(); }
Quaternion Rigidbody::rotation() const { return data->world ? data->currRot : transform().rotation(); }

void Rigidbody::SetPosition(Vector3 value)
{
    if (!Check(value, "Rigidbody position"))
        return;
    transform().SetPosition(value);
    if (!data->world)
        return;
    const Quaternion r = transform().rotation();
    // Bullet places a body by its centre of mass, the object by its origin. Origin (0, 1, 0) with
    // centre (0, 0.5, 0) and no rotation puts the Bullet body at (0, 1.5, 0).
    PlaceRigidBody(*data->rb, btTransform(ToBt(r), ToBt(value + r * data->com)));
    data->rb->activate(true);
    // Without this the broadphase would keep the old bounds until the next update, and queries
    // would look for the body in its old place.
    data->world->world.updateSingleAabb(data->rb.get());
    // Previous and current pose are set alike, so interpolation does not draw the body sliding
    // from the old place to the new one.
    data->writtenPos = data->prevPos = data->currPos = transform().position();
    data->writtenRot = data->prevRot = data->currRot = r;
    data->hasTarget = false;
    // Trigger colliders are placed separately from the Bullet body and have to follow the
    // teleport.
    for (Collider* c : data->triggers)
        data->world->PlaceTrigger(*c);
}

void Rigidbody::SetRotation(Quaternion value)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || !std::isfinite(value.w)) {
        Debug::LogError(fmt::format("[Physics]: Rigidbody rotation must be finite on '{}'; ignored.", gameObject().GetName()));
        return;
    }
    // The physics position, not the transform's: an interpolated body draws a step behind, and
    // placing it there would move it back.
    const Vector3 at = position();
    // The rotation goes into the transform first because SetPosition reads it from there and then
    // places position and rotation together.
    transform().SetRotation(glm::normalize(value));
    SetPosition(at);
}

void Rigidbody::MovePosition(Vector3 value)
{
    if (!Check(value, "Rigidbody MovePosition"))
        return;
    // The first move call fills the other half of the target with the present pose. A MoveRotation
    // that follows before the target is used finds hasTarget set and keeps this position, so both
    // take effect.
    if (!data->hasTarget)
        data->targetRot = rotation();
    data->targetPos = value;
    data->hasTarget = true;
}

void Rigidbody::MoveRotation(Quaternion value)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || !std::isfinite(value.w)) {
        Debug::LogError(fmt::format("[Physics]: Rigidbody MoveRotation must be finite on '{}'; ignored.", gameObject().GetName()));
        return;
    }
    // The mirror of MovePosition: a position already asked for is kept, otherwise the body turns
    // where it is.
    if (!data->hasTarget)
        data->targetPos = position();
    data->targetRot = glm::normalize(value);
    data->hasTarget = true;
}

bool Rigidbody::IsSleeping() const { return data->rb && data->rb->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp()
{
    if (data->rb)
        data->rb->activate(true);
}

void Rigidbody::Sleep()
{
    if (!data->rb || kinematic)
        return;
    // The velocities are cleared so that a later wake-up does not resume the old motion.
    data->rb->setLinearVelocity(btVector3(0, 0, 0));
    data->rb->setAngularVelocity(btVector3(0, 0, 0));
    data->rb->setActivationState(ISLAND_SLEEPING);
}

} // namespace Platform
