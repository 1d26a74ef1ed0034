/*
 * Keeps two short lists that stand in for Bullet's full scans: the broadphase leaves near one
 * watched box, and the world's collision objects that are not resting statics. Adding an object
 * queues it in added; Refresh later moves it to walked or, for a resting static, writes its fixed
 * values and lets it go. The step's walks call Refresh and then loop over walked, whose world
 * array order the island numbering depends on. With bulletWalks set they hand over to Bullet's own
 * versions.
 */
#include "platform/physics/BulletWorldImpl.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace Platform {

namespace {

struct LeafGatherer final : btBroadphaseAabbCallback {
    std::vector<const btDbvtProxy*>& out;
    explicit LeafGatherer(std::vector<const btDbvtProxy*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        out.push_back(static_cast<const btDbvtProxy*>(proxy));
        return true;
    }
};

} // namespace

void CountingBroadphase::Watch(const btVector3& lo, const btVector3& hi)
{
    watched.clear();
    LeafGatherer gather(watched);
    aabbTest(lo, hi, gather);
    box = btDbvtVolume::FromMM(lo, hi);
    watching = true;
}

bool CountingBroadphase::Watches(const btVector3& lo, const btVector3& hi) const
{
    // Limits are inclusive: with 0..10 watched on each axis, 2..10 is held and 2..10.5 is not.
    return watching && box.Contain(btDbvtVolume::FromMM(lo, hi));
}

void CountingBroadphase::Consider(btBroadphaseProxy* proxy)
{
    const auto* p = static_cast<const btDbvtProxy*>(proxy);
    // A proxy that moves away is not dropped here, which is why the list may hold extra leaves.
    // The linear search comes last and keeps a proxy that is set repeatedly from being listed
    // twice.
    if (watching && p->leaf && Intersect(p->leaf->volume, box) && std::find(watched.begin(), watched.end(), p) == watched.end())
        watched.push_back(p);
}

btBroadphaseProxy* CountingBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr, int group,
                                                   int mask, btDispatcher* dispatcher)
{
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    Consider(proxy);
    return proxy;
}

void CountingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    // Taken off the list before Bullet frees the proxy, so watched keeps no dangling pointer.
    std::erase(watched, static_cast<const btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void CountingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher)
{
    // Bullet goes first because Consider tests the leaf's new volume, which can be larger than the
    // box passed in.
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    Consider(proxy);
}

void CountingBroadphase::resetPool(btDispatcher* dispatcher)
{
    btDbvtBroadphase::resetPool(dispatcher);
    watching = false;
    watched.clear();
}

bool BulletWorldImpl::Resting(const btCollisionObject& o)
{
    return btRigidBody::upcast(&o) == nullptr && o.isStaticObject() && !o.isKinematicObject() && o.getActivationState() == ISLAND_SLEEPING;
}

void BulletWorldImpl::Track(btCollisionObject* object)
{
    // A negative index means Bullet did not take the object. The searches matter because Bullet's
    // addRigidBody itself calls the virtual addCollisionObject, so a body arrives here twice.
    if (object->getWorldArrayIndex() >= 0 && std::find(added.begin(), added.end(), object) == added.end() &&
        std::find(walked.begin(), walked.end(), object) == walked.end())
        added.push_back(object);
}

void BulletWorldImpl::Untrack(btCollisionObject* object)
{
    if (object->getWorldArrayIndex() >= 0)
        return; // still in the world
    // A resting static may be in neither list, yet its removal still upsets the order: with
    // indices 0..4, removing 1 gives index 1 to the object that had 4, and that one may be walked.
    std::erase(added, object);
    std::erase(walked, object);
    unsorted = true; // the last object took the removed one's index
}

void BulletWorldImpl::addCollisionObject(btCollisionObject* object, int group, int mask)
{
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Track(object);
}

// Bullet adds a rigid body only when it has a shape.
void BulletWorldImpl::addRigidBody(btRigidBody* body)
{
    btDiscreteDynamicsWorld::addRigidBody(body);
    Track(body);
}

void BulletWorldImpl::addRigidBody(btRigidBody* body, int group, int mask)
{
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Track(body);
}

void BulletWorldImpl::removeRigidBody(btRigidBody* body)
{
    btDiscreteDynamicsWorld::removeRigidBody(body);
    Untrack(body);
}

void BulletWorldImpl::removeCollisionObject(btCollisionObject* object)
{
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    Untrack(object);
}

void BulletWorldImpl::Refresh()
{
    for (btCollisionObject* o : added) {
        if (o->getWorldArrayIndex() < 0)
            continue;
        if (!Resting(*o)) {
            walked.push_back(o);
            unsorted = true;
            continue;
        }
        // What Bullet's island walks leave on every static, written once.
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(btScalar(1.));
    }
    added.clear();
    if (unsorted) {
        std::sort(walked.begin(), walked.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) { return a->getWorldArrayIndex() < b->getWorldArrayIndex(); });
        unsorted = false;
    }
}

int BulletWorldImpl::WalkedCount()
{
    // Refreshing first counts objects still queued: 3 dynamic bodies among 1000 resting statics
    // give 3.
    Refresh();
    return static_cast<int>(walked.size());
}

// As btCollisionWorld::updateAabbs: only active objects are re-bounded, and a resting static
// never is; one that moves is re-bounded where it is placed.
void BulletWorldImpl::updateAabbs()
{
    // The force flag asks for inactive objects to be re-bounded too, and those include the resting
    // statics missing from walked.
    if (bulletWalks || m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    Refresh();
    for (btCollisionObject* o : walked)
        if (o->isActive())
            updateSingleAabb(o);
}

// As btDiscreteDynamicsWorld::saveKinematicState: kinematic rigid bodies that are awake.
void BulletWorldImpl::saveKinematicState(btScalar timeStep)
{
    if (bulletWalks) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    Refresh();
    for (btCollisionObject* o : walked) {
        // Plain collision objects give nullptr here. No rigid body is missed, since Resting
        // rejects them all and Refresh therefore puts them in walked.
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

// As btDiscreteDynamicsWorld::calculateSimulationIslands with the island manager's
// updateActivationState and storeIslandActivationState (Bullet's static-island form): union-find
// elements are the dynamic objects in world order, each element's size field ends as its object's
// index in the world's array, and the statics and kinematic objects get tag -1 and companion -2.
void BulletWorldImpl::calculateSimulationIslands()
{
    if (bulletWalks) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        return;
    }
    Refresh();
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    int index = 0;
    for (btCollisionObject* o : walked) {
        // Tags double as union-find element numbers, so they run without gaps: for dynamic,
        // kinematic, dynamic the two dynamic objects get 0 and 1, and initUnionFind gets 2.
        if (!o->isStaticOrKinematicObject())
            o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    islands.initUnionFind(index);
    islands.findUnions(getDispatcher(), this);
    btUnionFind& unions = islands.getUnionFind();

    // Islands merge over speculative contacts and enabled constraints too.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
        const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
        // Static and kinematic objects have no union-find element, so their tags must not reach
        // unite.
        if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* c = m_constraints[i];
        if (!c->isEnabled())
            continue;
        const btRigidBody& a = c->getRigidBodyA();
        const btRigidBody& b = c->getRigidBodyB();
        if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
            unions.unite(a.getIslandTag(), b.getIslandTag());
    }

    index = 0;
    for (btCollisionObject* o : walked) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(unions.find(index));
            // This pass counts the same objects in the same order as the first, so index is again
            // each one's element. Overwriting the size is possible only now that all unions are
            // made, since unite adds sizes up. With dynamic objects at world indices 0, 7 and 9
            // and the last two united, those two share a tag and the sizes end as 0, 7, 9.
            unions.getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

} // namespace Platform
