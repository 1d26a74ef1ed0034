#include "platform/physics/TerrainContactAlgorithmImpl.h"

#include <new>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace Platform {

namespace {

// Safety on top of the contact reach, far above the rounding of the test and of GJK's distance.
constexpr btScalar Safety = 0.01f;

// Hands Bullet's callback only the triangles a sphere or capsule can reach: its segment (a
// sphere's is a point) lies beyond the triangle's plane, or beyond the plane and an edge's line
// together, by more than its reach. Along the segment the distance from the plane is at least
// the least at its ends (zero when it crosses) and the same holds for an edge's line.
struct ReachFilter final : btTriangleCallback {
    btConvexTriangleCallback& inner;
    btVector3 ends[2];
    btScalar reach = 0; // the ball's radius plus the contact reach

    explicit ReachFilter(btConvexTriangleCallback& c) : inner(c) {}

    bool OutOfReach(const btVector3* t) const
    {
        const btVector3 e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
        const btVector3 n = e[0].cross(t[2] - t[0]);
        const btScalar nn = n.length2();
        if (nn <= SIMD_EPSILON)
            return false;
        const btScalar limit = reach * reach * nn;
        const btScalar d0 = n.dot(ends[0] - t[0]), d1 = n.dot(ends[1] - t[0]);
        const btScalar plane = (d0 > 0) == (d1 > 0) ? btMin(btFabs(d0), btFabs(d1)) : btScalar(0);
        btScalar far = plane * plane; // squared distance, times |n|^2
        if (far > limit)
            return true;
        // The edges' outward normals (e x n) have length |e||n|.
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            const btVector3 u = e[i].cross(n);
            const btScalar s = btMin(u.dot(ends[0] - t[i]), u.dot(ends[1] - t[i]));
            const btScalar ee = e[i].length2();
            if (s > 0 && ee > 0)
                side = btMax(side, s * s / ee);
        }
        return far + side > limit;
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        // Bullet's own box test first: it passes over these anyway, and it is the cheaper test.
        if (TestTriangleAgainstAabb2(triangle, inner.getAabbMin(), inner.getAabbMax()) && !OutOfReach(triangle))
            inner.processTriangle(triangle, partId, triangleIndex);
    }
};

template <bool Swapped>
struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                                   const btCollisionObjectWrapper* body1Wrap) override
    {
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TerrainContactAlgorithm));
        return new (mem) TerrainContactAlgorithm(ci, body0Wrap, body1Wrap, Swapped);
    }
};

} // namespace

// The dispatcher's pool holds blocks the size of Bullet's convex-concave algorithm at least.
static_assert(sizeof(TerrainContactAlgorithm) <= sizeof(btConvexConcaveCollisionAlgorithm));

TerrainContactAlgorithm::TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                                 const btCollisionObjectWrapper* body1Wrap, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0Wrap, body1Wrap), triangles(ci.m_dispatcher1, body0Wrap, body1Wrap, swapped), isSwapped(swapped)
{
}

void TerrainContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                               const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    const btCollisionObjectWrapper* convexWrap = isSwapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* terrainWrap = isSwapped ? body0Wrap : body1Wrap;
    const auto* terrain = static_cast<const btConcaveShape*>(terrainWrap->getCollisionShape());
    const btCollisionShape* convex = convexWrap->getCollisionShape();
    if (!terrain->isConcave() || (convex->getShapeType() != SPHERE_SHAPE_PROXYTYPE && convex->getShapeType() != CAPSULE_SHAPE_PROXYTYPE))
        return;

    const btScalar triangleMargin = terrain->getMargin();
    resultOut->setPersistentManifold(triangles.m_manifoldPtr);
    triangles.setTimeStepAndCounters(triangleMargin, dispatchInfo, convexWrap, terrainWrap, resultOut);
    triangles.m_manifoldPtr->setBodies(convexWrap->getCollisionObject(), terrainWrap->getCollisionObject());

    ReachFilter filter(triangles);
    const btTransform inTerrain = terrainWrap->getWorldTransform().inverse() * convexWrap->getWorldTransform();
    btScalar radius = 0;
    if (convex->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(convex);
        btVector3 tip(0, 0, 0);
        tip[capsule->getUpAxis()] = capsule->getHalfHeight();
        filter.ends[0] = inTerrain(tip);
        filter.ends[1] = inTerrain(-tip);
        radius = btMax(capsule->getRadius(), capsule->getMargin());
    } else {
        filter.ends[0] = filter.ends[1] = inTerrain.getOrigin();
        radius = static_cast<const btSphereShape*>(convex)->getRadius();
    }
    filter.reach = radius + triangleMargin + resultOut->m_closestPointDistanceThreshold + triangles.m_manifoldPtr->getContactBreakingThreshold() + Safety;
    terrain->processAllTriangles(&filter, triangles.getAabbMin(), triangles.getAabbMax());

    resultOut->refreshContactPoints();
    triangles.clearWrapperData();
}

// The world steps discretely: the dispatcher never asks a pair for its time of impact.
btScalar TerrainContactAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*)
{
    return btScalar(1.);
}

void TerrainContactAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray)
{
    if (triangles.m_manifoldPtr)
        manifoldArray.push_back(triangles.m_manifoldPtr);
}

void TerrainContactAlgorithm::Register(btCollisionDispatcher& dispatcher)
{
    static CreateFunc<false> direct;
    static CreateFunc<true> swapped;
    for (const int type : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(type, TERRAIN_SHAPE_PROXYTYPE, &direct);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, type, &swapped);
    }
}

} // namespace Platform
