// Ray, sphere and overlap queries of the physics world.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Finite.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

namespace {

constexpr float LongestRay = 100000.0f; // m: what an infinite ray reaches
constexpr float StartInside = 1e-6f;    // hits at the very start of a cast are the origin being inside

// Decides which objects and colliders a query may report. Object runs before the narrow test on a
// whole collision object; Accept runs on the one collider behind a hit.
struct Filter {
    const PhysicsWorldImpl* impl;
    int mask;
    bool triggers;
    const Rigidbody* ignoreBody;

    // An object without an entry is never hit, and the ignored body is dropped here, before any
    // shape is tested. An entry that names no single collider passes, because the collider is only
    // known per hit; the callbacks then put it through Accept.
    bool Object(const btCollisionObject* o) const
    {
        auto* e = static_cast<const ObjectEntry*>(o->getUserPointer());
        if (!e)
            return false;
        if (ignoreBody && e->body == ignoreBody)
            return false;
        return !e->collider || Accept(e->collider);
    }
    bool Accept(const Collider* c) const
    {
        if (!c || (c->isTrigger() && !triggers))
            return false;
        const int layer = c->gameObject().layer();
        // The range check comes before the shift because shifting by a negative count or by 32 and
        // more is undefined. With mask 5 (bits 0 and 2) layers 0 and 2 pass and layer 1 does not.
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

// Only UseGlobal looks at the world's setting; Collide and Ignore override it for this one query.
bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q)
{
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Serves both ray queries. With all false it keeps the nearest hit in closest and shortens the ray
// as it goes; with all true it gathers hits into the caller's vector, so hits must be set before
// the cast. The filter is held by reference and must outlive the callback.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const Filter& filter;
    const PhysicsWorldImpl& impl;
    bool all;
    float length;
    btVector3 from, to;
    RaycastHit closest;
    std::vector<RaycastHit>* hits = nullptr;

    // Bullet's default ray test against convex shapes is approximate by millimetres, enough to
    // make a wheel resting on a box see its load swing; the GJK cast is exact.
    RayCallback(const Filter& f, const PhysicsWorldImpl& i, bool a, float len, btVector3 f0, btVector3 t0)
        : filter(f), impl(i), all(a), length(len), from(f0), to(t0)
    {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 means the
        // hit has no part information.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.ColliderOf(r.m_collisionObject, child);
        // A refused hit must not shorten the ray, or a trigger in front would hide the wall behind
        // it. So the limit goes back unchanged: the full ray when gathering, the best fraction so
        // far otherwise.
        if (!filter.Accept(c) || r.m_hitFraction * length <= StartInside)
            return all ? 1.0f : m_closestHitFraction;
        // Some shapes report the normal in the object's own axes; the basis turns it into world
        // axes.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Fractions run from 0 to 1 along the ray: 0.25 of a 10 m ray is a distance of 2.5 m.
        RaycastHit hit{c, c->attachedRigidbody(), FromBt(from.lerp(to, r.m_hitFraction)), glm::normalize(FromBt(n)), r.m_hitFraction * length};
        // hasHit() only looks at this pointer, so it is set after the filter has accepted the hit.
        m_collisionObject = r.m_collisionObject;
        if (all) {
            auto it = std::find_if(hits->begin(), hits->end(), [&](const RaycastHit& h) { return h.collider == c; });
            if (it == hits->end())
                hits->push_back(hit);
            else if (hit.distance < it->distance)
                *it = hit; // one hit per collider: its nearest
            return 1.0f;
        }
        // Bullet compares later candidates with this fraction, so anything farther than the
        // present hit is skipped.
        m_closestHitFraction = r.m_hitFraction;
        closest = hit;
        return r.m_hitFraction;
    }
};

// Keeps the nearest accepted hit of a moving shape. The found flag is set only together with
// closest, so the caller can read closest whenever found is true.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const Filter& filter;
    const PhysicsWorldImpl& impl;
    float length;
    RaycastHit closest;
    bool found = false;

    SweepCallback(const Filter& f, const PhysicsWorldImpl& i, float len) : filter(f), impl(i), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.ColliderOf(r.m_hitCollisionObject, child);
        // Hits at or beyond the best fraction are dropped, so of two hits at the same fraction the
        // first one reported stays.
        if (!filter.Accept(c) || r.m_hitFraction * length <= StartInside || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        closest = RaycastHit{c, c->attachedRigidbody(), FromBt(r.m_hitPointLocal), glm::normalize(FromBt(n)), r.m_hitFraction * length};
        found = true;
        return r.m_hitFraction;
    }
};

// Collects the colliders that touch the probe, each once, however many contact points a pair
// yields. The vector belongs to the caller.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const Filter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
    OverlapCallback(const Filter& f, const btCollisionObject* p, std::vector<Collider*>& o) : filter(f), probe(p), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                             int) override
    {
        // Bullet also reports points where the shapes are close but still apart; their distance is
        // positive. Zero counts as touching.
        if (cp.getDistance() > 0.0f)
            return 0.0f;
        // The probe can arrive on either side of the pair, so the other object is found by
        // comparing pointers.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // The shape that was touched names its collider first, which tells apart the parts of a
        // compound. The object's entry is the fallback, and if that has none either, Accept
        // refuses the null.
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!c)
            if (auto* e = static_cast<const ObjectEntry*>(other->getCollisionObject()->getUserPointer()))
                c = e->collider;
        if (filter.Accept(c) && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        return 0.0f;
    }
};

// Normalises a direction, or returns false and leaves unit unwritten for a zero, infinite or NaN
// length. The negated comparison is what catches NaN.
bool Direction(Vector3 direction, Vector3& unit)
{
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len))
        return false;
    unit = direction / len;
    return true;
}

} // namespace

// Finds the nearest accepted hit. Bad input gives false, as does a miss, and hit is then left as
// the caller passed it. An infinite maxDistance is allowed; a NaN one fails the comparison and is
// refused.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q,
                           const Rigidbody* ignoreBody)
{
    Vector3 unit;
    if (!Finite(origin) || !Direction(direction, unit) || !(maxDistance > 0.0f))
        return false;
    // Pending body changes are applied before the cast, so the query does not test outdated shapes
    // or masses.
    impl->Flush();
    // Bullet needs a finite end point: 20 stays 20 m, infinity becomes 100000 m.
    const float length = std::min(maxDistance, LongestRay);
    const Filter filter{impl.get(), layerMask, HitTriggers(*this, q), ignoreBody};
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCallback cb(filter, *impl, false, length, from, to);
    impl->world.rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    hit = cb.closest;
    return true;
}

// Returns the nearest hit on each accepted collider along the ray, sorted by distance; the list is
// empty on bad input or a miss.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                                                 const Rigidbody* ignoreBody)
{
    std::vector<RaycastHit> hits;
    Vector3 unit;
    if (!Finite(origin) || !Direction(direction, unit) || !(maxDistance > 0.0f))
        return hits;
    impl->Flush();
    const float length = std::min(maxDistance, LongestRay);
    const Filter filter{impl.get(), layerMask, HitTriggers(*this, q), ignoreBody};
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCallback cb(filter, *impl, true, length, from, to);
    cb.hits = &hits;
    impl->world.rayTest(from, to, cb);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances are ordered by instance id, so the result does not depend on the order
        // in which Bullet visits the objects.
        return a.distance != b.distance ? a.distance < b.distance : a.collider->GetInstanceId() < b.collider->GetInstanceId();
    });
    return hits;
}

namespace {

// Wider than any rounding of the ray-box test: a leaf a ray's walk can reach always touches the
// watched box.
constexpr float RegionMargin = 0.1f; // m
// The watched box is the asked one widened by this, so a vehicle keeps it for many steps.
constexpr float RegionSlack = 5.0f; // m

// Tells whether both ends of a segment lie in the box, borders included. A box is convex, so the
// whole segment is then inside.
bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& a, const btVector3& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::min(a[i], b[i]) < lo[i] || std::max(a[i], b[i]) > hi[i])
            return false;
    return true;
}

} // namespace

// Gives the answer of Raycast at less cost for repeated rays in one area. It tests the watched
// objects near the region instead of walking the trees, and hands over to Raycast whenever the ray
// leaves the region, the region is not finite, or more than one object could be hit.
bool PhysicsWorld::RaycastInRegion(Vector3 regionMin, Vector3 regionMax, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                                   int layerMask, QueryTriggerInteraction q, const Rigidbody* ignoreBody)
{
    Vector3 unit;
    if (!Finite(origin) || !Direction(direction, unit) || !(maxDistance > 0.0f))
        return false;
    impl->Flush();
    const float length = std::min(maxDistance, LongestRay);
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    const btVector3 lo = ToBt(regionMin), hi = ToBt(regionMax);
    if (!Finite(regionMin) || !Finite(regionMax) || !Inside(lo, hi, from, to))
        return Raycast(origin, direction, hit, maxDistance, layerMask, q, ignoreBody);

    CountingBroadphase& broadphase = impl->broadphase;
    const btVector3 margin(RegionMargin, RegionMargin, RegionMargin);
    // The box is only replaced when it no longer covers the region plus margin. A region from 0 to
    // 4 on an axis needs -0.1 to 4.1 and is watched from -5.1 to 9.1, so it can drift about 5 m
    // before the next change.
    if (!broadphase.Watches(lo - margin, hi + margin)) {
        const btVector3 slack(RegionSlack, RegionSlack, RegionSlack);
        broadphase.Watch(lo - margin - slack, hi + margin + slack);
    }

    const Filter filter{impl.get(), layerMask, HitTriggers(*this, q), ignoreBody};
    // btCollisionWorld::rayTest walks the trees and casts against each leaf that passes this
    // ray-box test on its volume and the filter, in the walk's order. Every leaf it can pass is
    // watched; when at most one passes, the order cannot matter and one cast gives its hit.
    // With more, the walk decides ties: it runs as usual.
    btVector3 dir = to - from;
    // The direction is computed again from the end points, as Bullet does, and not taken from
    // unit: the box test has to round the same way as the one in the tree walk.
    dir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse in place of a division by zero. The sign picks the
        // box side the ray meets first: direction (0, -1, 0) gives signs 0, 1, 0, so on y the
        // upper side comes first.
        inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
        signs[i] = inverse[i] < 0.0;
    }
    const btScalar lambdaMax = dir.dot(to - from);
    if (!(lambdaMax > btScalar(0.0)) || !std::isfinite(lambdaMax))
        return Raycast(origin, direction, hit, maxDistance, layerMask, q, ignoreBody); // too short to have a direction here
    const btVector3 zero(0, 0, 0);
    RayCallback cb(filter, *impl, false, length, from, to);
    btCollisionObject* only = nullptr;
    for (const btDbvtProxy* proxy : broadphase.Watched()) {
        btVector3 bounds[2] = {proxy->leaf->volume.Mins() - zero, proxy->leaf->volume.Maxs() - zero};
        btScalar tmin = 1.0f;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax))
            continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Filtered objects do not count as candidates, so an ignored body around the ray's start
        // does not force the full walk.
        if (!cb.needsCollision(object->getBroadphaseHandle()))
            continue;
        if (only)
            return Raycast(origin, direction, hit, maxDistance, layerMask, q, ignoreBody);
        only = object;
    }
    // With no candidate there is nothing to cast against. With one, the box test only showed that
    // a hit is possible; the exact cast may still miss, which hasHit() tells.
    if (only) {
        const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, only, only->getCollisionShape(), only->getWorldTransform(), cb);
    }
    if (!cb.hasHit())
        return false;
    hit = cb.closest;
    return true;
}

// Sweeps a sphere along the ray and returns its nearest accepted hit. As with Raycast, hit is
// written only on success, and what the sphere touches at the very start is skipped. The radius
// must be positive and finite.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, const Rigidbody* ignoreBody)
{
    Vector3 unit;
    if (!Finite(origin) || !Direction(direction, unit) || !(maxDistance > 0.0f) || !(radius > 0.0f) || !std::isfinite(radius))
        return false;
    impl->Flush();
    const float length = std::min(maxDistance, LongestRay);
    const Filter filter{impl.get(), layerMask, HitTriggers(*this, q), ignoreBody};
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    SweepCallback cb(filter, *impl, length);
    impl->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.found)
        return false;
    hit = cb.closest;
    return true;
}

// Lists the accepted colliders that touch the sphere. It takes no body to ignore, hence the null
// in the filter.
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q)
{
    std::vector<Collider*> out;
    if (!Finite(center) || !(radius > 0.0f) || !std::isfinite(radius))
        return out;
    impl->Flush();
    const Filter filter{impl.get(), layerMask, HitTriggers(*this, q), nullptr};
    btSphereShape sphere(radius);
    // The probe is a temporary object that is never added to the world, so other queries and the
    // simulation do not meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(filter, &probe, out);
    impl->world.contactTest(&probe, cb);
    // Sorted by instance id so that callers get a repeatable order, not the order of Bullet's
    // contacts.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->GetInstanceId() < b->GetInstanceId(); });
    return out;
}

} // namespace Platform
