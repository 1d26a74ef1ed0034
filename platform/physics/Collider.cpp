/*
 * Ties a collider component to the physics world. Enabling adds it, disabling removes it, and a
 * changed shape or trigger flag updates what is registered. `data->world` is the registration
 * mark: while it is null there is no body or bounds to report.
 */
#include "platform/physics/Collider.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

Collider::Collider() : data(std::make_unique<ColliderData>()) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value)
{
    if (value == trigger)
        return;
    // The world pointer is copied first because removal may clear it. The collider leaves under
    // the old flag and returns under the new one.
    PhysicsWorldImpl* world = data->world;
    if (world)
        world->RemoveCollider(*this);
    trigger = value;
    if (world && isActiveAndEnabled())
        world->AddCollider(*this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> value) { material = std::move(value); }

bool Collider::IsRegistered() const { return data->world != nullptr; }

Rigidbody* Collider::attachedRigidbody() const { return data->world ? data->body : nullptr; }

int Collider::layer() const { return gameObject().layer(); }

Bounds Collider::bounds() const
{
    if (!data->world || !data->shape)
        return {};
    btTransform pose;
    // A collider either has a collision object of its own or is a child of its body's compound
    // shape, whose pose is the body's pose times the child's.
    if (data->object) {
        pose = data->object->getWorldTransform();
    } else if (data->body && PhysicsWorldImpl::Data(*data->body).compound && data->childIndex >= 0) {
        BodyData& bd = PhysicsWorldImpl::Data(*data->body);
        // Pending shape changes are applied before the compound and the child index are read.
        if (bd.shapeDirty)
            data->world->Flush();
        pose = bd.rb->getWorldTransform() * bd.compound->getChildTransform(data->childIndex);
    } else {
        return {};
    }
    btVector3 lo, hi;
    data->shape->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void Collider::OnEnable() { PhysicsWorld::Get().Impl().AddCollider(*this); }

void Collider::OnDisable()
{
    if (data->world)
        data->world->RemoveCollider(*this);
}

void Collider::ShapeChanged()
{
    PhysicsWorldImpl* world = data->world;
    if (!world) {
        if (isActiveAndEnabled())
            PhysicsWorld::Get().Impl().AddCollider(*this); // it may have been waiting for its data
        return;
    }
    std::shared_ptr<btCollisionShape> keep = data->shape; // in use until the switch below
    // Mirrored scales are made positive, since the shapes need positive sizes.
    const Vector3 scale = PositionOnly() ? Vector3(1.0f) : glm::abs(transform().lossyScale());
    if (!world->BuildShape(*this, scale))
        return;
    if (data->object) {
        const bool isStatic = data->object->isStaticObject();
        // Bullet caches contact and broadphase data for the old shape, so the object is taken out
        // before the switch and added again after it.
        world->world.removeCollisionObject(data->object.get());
        data->object->setCollisionShape(data->shape.get());
        world->world.addCollisionObject(data->object.get(), isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::KinematicFilter,
                                        btBroadphaseProxy::AllFilter);
        if (isStatic)
            world->PlaceStatic(*this);
        else
            world->PlaceTrigger(*this);
    } else if (data->body) {
        world->RebuildBody(*data->body);
    }
}

} // namespace Platform
