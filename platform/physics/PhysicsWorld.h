#pragma once
// The engine system that owns the Bullet world of one engine. It is made the first time a
// collider, a body or a query needs it (PhysicsWorld::Get), steps once per fixed step after the
// behaviours' fixed updates, writes body poses back to their transforms and then raises the
// trigger and collision notifications. Game code never sees a Bullet type.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Engine;
class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr int LayerCount = 32;

    // The world of the current engine, made on first use.
    static PhysicsWorld& Get();
    // The world of the current engine if it has one.
    static PhysicsWorld* Find();

    explicit PhysicsWorld(Engine* engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Called every step after the fixed updates and before the integration, in registration order.
    int AddPreStepListener(std::function<void(float dt)> listener);
    // Numbers the passes over the pre-step listeners: the current pass while they run, else 0.
    // Work that is the same for every listener of one pass can be shared within it.
    std::uint64_t PreStepPass() const;
    void RemovePreStepListener(int id);

    Vector3 gravity() const;
    void SetGravity(Vector3 value);
    bool queriesHitTriggers = true;
    // Slower approaches do not bounce.
    float bounceThreshold = 2.0f; // m/s

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers `layer` collides with, one bit each (all for a layer outside 0-31, which ignores
    // nothing).
    std::uint32_t LayerCollisionMask(int layer) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Queries (see Physics.h for the meaning of the arguments).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q,
                 const Rigidbody* ignoreBody);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                                       const Rigidbody* ignoreBody);
    // As Raycast, for a cast that lies within the box regionMin..regionMax, as a vehicle's wheel
    // casts lie within the vehicle's box: the broadphase keeps the objects near a wider box up to
    // date, and a cast that can reach only one of them tests just that one instead of walking the
    // broadphase (with two or more, the walk decides ties as Raycast's does). The hit is the one
    // Raycast gives.
    bool RaycastInRegion(Vector3 regionMin, Vector3 regionMax, Vector3 origin, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q, const Rigidbody* ignoreBody);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction q, const Rigidbody* ignoreBody);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q);

    // Applies pending shape, pose and body changes now (done before every step and query).
    void SyncTransforms();

    // EngineSystem.
    void BeginFixedSteps() override;
    void FixedStep(float dt) override;
    void FrameUpdate(float dt, float unscaledDt) override;
    int Priority() const override { return -100; } // before other systems' fixed steps

    // Figures for tests and benchmarks.
    int BodyCount() const;
    int ColliderCount() const;
    std::uint64_t StepCount() const;
    // Bullet's own per-step passes over every collision object instead of ours over the objects
    // that are not resting statics (tests compare the two; the results are the same).
    void UseBulletPasses(bool on);
    // The collision objects our per-step passes visit.
    int PassedObjectCount() const;

    PhysicsWorldImpl& Impl() { return *impl; }

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsWorldImpl> impl;
};

} // namespace Platform
