#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody on its object or a parent
// (the body's compound shape); one with no body is static. Trigger colliders report overlaps
// instead of colliding. The collider's layer is its object's layer.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace Platform {

class Rigidbody;
class PhysicsWorld;
struct ColliderData;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);

    // Shared with every collider that uses the same material; nullptr is the default surface
    // (0.6 / 0.6 / 0, both combines Average).
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> value);

    // World-space box around the collider as the physics sees it (zero when not in the world).
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    // In the physics world (enabled, on an active object, with a valid shape).
    bool IsRegistered() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // The shape in its own frame, scaled by `scale` (the object's lossy scale, absolute). Returns
    // nullptr and fills `error` when the settings are unusable. The shared pointer may keep
    // extra storage (mesh data) alive with the shape.
    virtual std::shared_ptr<btCollisionShape> CreateShape(Vector3 scale, std::string& error) const = 0;
    // Offset of the shape's origin in the collider's local frame (before scale).
    virtual Vector3 ShapeCenter() const { return Vector3(0.0f); }
    // Volume for mass distribution over a body's colliders (m^3, after scale).
    virtual float Volume(Vector3 scale) const = 0;
    // Static-only shapes (meshes, terrain) refuse to join a body.
    virtual bool StaticOnly() const { return false; }
    // Placed by position only, ignoring the object's rotation and scale (terrain).
    virtual bool PositionOnly() const { return false; }
    // Derived setters call this: the world rebuilds the shape before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    std::unique_ptr<ColliderData> data;
    std::shared_ptr<PhysicsMaterial> material;
    bool trigger = false;
};

} // namespace Platform
