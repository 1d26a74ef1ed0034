#pragma once
// Internal to platform/physics: the Bullet side of the world, colliders and bodies. Never
// included by a public header.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TransformWatcher.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/BulletWorldImpl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

class Engine;
class Transform;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Bullet scales velocity by (1 - d)^dt per step; the engine by max(0, 1 - c dt).
inline float BulletDamping(float c, float dt)
{
    const float keep = c * dt >= 1.0f ? 0.0f : 1.0f - c * dt;
    const float d = 1.0f - std::pow(keep, 1.0f / dt);
    return d < 0.0f ? 0.0f : d > 1.0f ? 1.0f : d;
}

// Puts a rigid body at a pose from outside the step. Bullet keeps the inverse inertia in world
// axes and refreshes it only when it integrates a pose itself, so every outside change of the
// pose or the mass properties must refresh it: else the next step (and any impulse before it)
// turns the body with the axes and masses it had before (a fresh body with unit inertia).
inline void PlaceRigidBody(btRigidBody& rb, const btTransform& pose)
{
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.updateInertiaTensor();
}

// The solver with its working arrays sized for a busy course up front, so a run that meets more
// contacts than the last one does not grow them mid-step.
class PooledSolver final : public btSequentialImpulseConstraintSolver {
public:
    PooledSolver()
    {
        constexpr int Bodies = 64, Contacts = 512;
        m_tmpSolverBodyPool.reserve(Bodies);
        m_tmpSolverContactConstraintPool.reserve(Contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * Contacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(Contacts);
        m_tmpSolverNonContactConstraintPool.reserve(Bodies);
        m_orderTmpConstraintPool.reserve(Contacts);
        m_orderNonContactConstraintPool.reserve(Bodies);
        m_orderFrictionConstraintPool.reserve(2 * Contacts);
        m_tmpConstraintSizesPool.reserve(Bodies);
    }
};

// True once Bullet allocates from the physics' block pool (BulletMemory.cpp).
bool BulletMemoryPooled();

// The user pointer of every collision object we make.
struct ObjectEntry {
    PhysicsWorldImpl* world = nullptr;
    Collider* collider = nullptr; // a static or trigger collider that is its own object
    Rigidbody* body = nullptr;    // the body it moves with (its own rigid body or a trigger's body)
    bool isBodyObject = false;
};

struct ColliderData {
    PhysicsWorldImpl* world = nullptr;
    std::shared_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // static and trigger colliders
    ObjectEntry entry;
    Rigidbody* body = nullptr;                 // attached body
    int childIndex = -1;                       // in the body's compound
    Vector3 shapeScale{1.0f};
    std::uint64_t poseSeen = 0; // the transform's world change count when last placed
    std::uint64_t staticOrder = 0; // registration order: statics are placed in it
    bool inStaticList = false;
    bool watched = false; // its transform reports moves to the world (else it is polled)
};

struct BodyData {
    PhysicsWorldImpl* world = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    ObjectEntry entry;
    std::vector<Collider*> colliders; // compound children, by child index
    std::vector<Collider*> triggers;  // trigger colliders that follow the body
    Vector3 com{0.0f};                // local, in the object's unscaled frame
    bool comSet = false;
    bool inWorld = false;
    bool shapeDirty = true;
    bool inDirtyList = false;
    // The pose last written to the transform, to tell our writes from game code's.
    Vector3 writtenPos{0.0f};
    Quaternion writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    // Physics poses (object origin) before and after the last step, for interpolation.
    Vector3 prevPos{0.0f}, currPos{0.0f};
    Quaternion prevRot{1.0f, 0.0f, 0.0f, 0.0f}, currRot{1.0f, 0.0f, 0.0f, 0.0f};
    // Swept-sphere guard against passing through thin surfaces (Bullet's own skips compounds).
    float ccdThreshold = 0.0f, ccdRadius = 0.0f; // m
    btVector3 preCom{0, 0, 0}, preLinear{0, 0, 0}, preAngular{0, 0, 0};
    bool hasTarget = false;
    Vector3 targetPos{0.0f};
    Quaternion targetRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PairState {
    std::uint64_t idA = 0, idB = 0; // instance ids, idA < idB
    Collider* a = nullptr;
    Collider* b = nullptr;
    int manifold = -1;
    bool trigger = false;
    bool announced = false;
    bool operator<(const PairState& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool SameKey(const PairState& o) const { return idA == o.idA && idB == o.idB; }
};

btDefaultCollisionConstructionInfo CollisionPools();

struct PhysicsWorldImpl final : TransformWatcher {
    explicit PhysicsWorldImpl(PhysicsWorld& owner, Engine* engine);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    PhysicsWorld& owner;
    Engine* engine;
    btDefaultCollisionConfiguration config{CollisionPools()};
    btCollisionDispatcher dispatcher{&config};
    CountingBroadphase broadphase;
    PooledSolver solver;
    BulletWorldImpl world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;
    btManifoldArray manifoldScratch;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> staticColliders; // static and body-less trigger colliders
    // Statics are re-placed only when their transform reported a move: a course's thousands of
    // props cost nothing while they stand still.
    std::vector<Transform*> movedStatics;
    std::vector<Collider*> polledStatics; // on a transform another watcher has
    std::vector<Collider*> placeScratch;
    std::uint64_t nextStaticOrder = 0;
    std::vector<Rigidbody*> dirtyBodies;
    std::uint32_t layerMask[PhysicsWorld::LayerCount];
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs; // sorted
    std::vector<std::pair<int, std::function<void(float)>>> listeners;
    int nextListenerId = 1;
    std::uint64_t steps = 0;
    float lastDt = 0.02f;
    int colliderCount = 0;

    // Notifications.
    std::vector<PairState> current, fresh;
    std::vector<PairState> droppedPairs; // DropPairsOf's exits, reused
    struct Event {
        bool enter = false;
        bool stay = false; // a trigger pair that went on overlapping
        bool trigger = false;
        Ref<Collider> a, b;
        std::uint64_t idA = 0, idB = 0;
        int contactFirst = 0, contactCount = 0;
        Vector3 relativeVelocityA{0.0f}; // a minus b
        Vector3 impulseOnA{0.0f};
    };
    std::vector<Event> events;
    std::vector<std::size_t> staying; // indices into the fresh pairs, reused every step
    std::vector<ContactPoint> contactBuffer; // seen from a
    bool dispatching = false;
    std::uint64_t preStepPass = 0;
    std::size_t listenerIndex = 0, passListeners = 0; // the listener running, and how many run in this pass
    bool inPreStep = false;
    Collision dispatchCollision; // reused by every delivered contact, so dispatching allocates nothing

    // Registration.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void RehomeColliders(GameObject& root);
    void MarkBodyDirty(Rigidbody& b);
    void RebuildBody(Rigidbody& b);
    void ApplyBodyFlags(Rigidbody& b);
    void UpdateSolverIterations();
    bool BuildShape(Collider& c, Vector3 scale);
    void PlaceStatic(Collider& c);
    void PlaceTrigger(Collider& c);
    void Flush();
    void SyncBodies();
    void SyncStatics();
    void TransformMoved(Transform& t) override;
    void TransformGone(Transform& t) override;
    void Unwatch(Collider& c);

    // Filtering.
    int LayerOf(const ObjectEntry& e) const;
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool Ignored(std::uint64_t a, std::uint64_t b) const;

    // Step.
    void Step(float dt);
    void WriteBack(float dt);
    void SweepFastBody(Rigidbody& b);
    void GatherContacts();
    void Dispatch();
    void DeliverTrigger(Collider& self, Collider& other, bool enter);
    void DeliverTriggerStay(Collider& self, Collider& other);
    void DeliverCollision(const Collision& collision, bool enter);
    void DropPairsOf(Collider& c);

    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

    static ColliderData& Data(const Collider& c) { return *c.data; }
    static BodyData& Data(const Rigidbody& b) { return *b.data; }
    static const Rigidbody* BodyOf(const ObjectEntry& e) { return e.body; }
};


} // namespace Platform
