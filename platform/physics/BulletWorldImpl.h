#pragma once
// Internal to platform/physics: Bullet's dynamics world and broadphase as the physics world uses
// them. Bullet walks every collision object of the world four times a step (bounds, island tags
// before and after the union-find, kinematic velocities); on a course of thousands of props that
// never move, those walks find nothing to do and were most of the step. This world walks only the
// objects that are not resting statics, doing for them exactly what Bullet's walks do, in the same
// order, and gives the resting statics once the values Bullet's walks would keep writing.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace Platform {

// The broadphase, keeping the leaves near one watched box: every leaf whose volume reaches into
// the box is in the watched list (it may hold a few more), whatever the trees do, so casts inside
// the box can test those leaves instead of walking the trees.
class CountingBroadphase final : public btDbvtBroadphase {
public:
    CountingBroadphase() { watched.reserve(64); }
    // Starts watching the box lo..hi (walks the trees once).
    void Watch(const btVector3& lo, const btVector3& hi);
    bool Watching() const { return watching; }
    bool Watches(const btVector3& lo, const btVector3& hi) const; // the watched box holds lo..hi
    const std::vector<const btDbvtProxy*>& Watched() const { return watched; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    // A leaf's volume only grows where it is set (a new proxy, a new box); moving a resting proxy
    // to the fixed tree shrinks it to its box, and re-balancing keeps the leaves' volumes.
    void Consider(btBroadphaseProxy* proxy);

    bool watching = false;
    btDbvtVolume box;
    std::vector<const btDbvtProxy*> watched;
};

class BulletWorldImpl final : public btDiscreteDynamicsWorld {
public:
    BulletWorldImpl(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config)
    {
        walked.reserve(64);
        added.reserve(64);
    }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void updateAabbs() override;

    // Tests: Bullet's own walks over every object instead, to show the short ones change nothing.
    void UseBulletWalks(bool on) { bulletWalks = on; }
    // Objects the walks visit (not resting statics); for tests and benchmarks.
    int WalkedCount();

protected:
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    // A resting static: static, not a rigid body, asleep. Only such objects are left out: Bullet's
    // walks neither re-bound them (they are not active), nor count them in the union-find, nor
    // save their kinematic state; they get island tag -1, companion id -2 and hit fraction 1,
    // which nothing else changes. Our statics are never woken or given other flags while in the
    // world (a change of shape or kind takes them out and adds them again), and one that moves is
    // re-bounded where it is placed.
    static bool Resting(const btCollisionObject& o);
    void Track(btCollisionObject* object);
    void Untrack(btCollisionObject* object);
    // Sorts the walked objects by their index in the world's array after additions and removals
    // (a removal moves the last object into the gap) and sorts out the objects added since.
    void Refresh();

    std::vector<btCollisionObject*> walked; // by world array index once refreshed
    std::vector<btCollisionObject*> added;  // since the last refresh: their flags are set after adding
    bool unsorted = false;
    bool bulletWalks = false;
};

} // namespace Platform
