#include "platform/physics/TerrainContactAlgorithmImpl.h"

#include <new>

#include <LinearMath/btAabbUtil2.h>

namespace Platform {

namespace {

// Safety on top of the contact reach, far above the rounding of the test and of GJK's distance.
constexpr btScalar Safety = 0.01f;

// Hands Bullet's callback only the triangles a sphere can reach: the sphere's centre lies beyond
// the triangle's plane, or beyond the plane and an edge's line together, by more than its reach.
struct ReachFilter final : btTriangleCallback {
    btConvexTriangleCallback& inner;
    btVector3 center;
    btScalar reach = 0; // the sphere's radius plus the contact reach

    explicit ReachFilter(btConvexTriangleCallback& c) : inner(c) {}

    bool OutOfReach(const btVector3* t) const
    {
        const btVector3 e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
        const btVector3 n = e[0].cross(t[2] - t[0]);
        const btScalar nn = n.length2();
        const btScalar limit = reach * reach * nn;
        const btScalar plane = n.dot(center - t[0]);
        btScalar far = plane * plane; // squared distance from the triangle, times |n|^2
        if (far > limit)
            return true;
        // Beyond an edge's line the distance grows by the distance from that line in the plane;
        // the edges' outward normals (e x n) have length |e||n|.
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar s = e[i].cross(n).dot(center - t[i]);
            const btScalar ee = e[i].length2();
            if (s > 0 && ee > 0)
                side = btMax(side, s * s / ee);
        }
        far += side;
        return nn > SIMD_EPSILON && far > limit;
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
    if (!terrain->isConcave() || convex->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return;

    const btScalar triangleMargin = terrain->getMargin();
    resultOut->setPersistentManifold(triangles.m_manifoldPtr);
    triangles.setTimeStepAndCounters(triangleMargin, dispatchInfo, convexWrap, terrainWrap, resultOut);
    triangles.m_manifoldPtr->setBodies(convexWrap->getCollisionObject(), terrainWrap->getCollisionObject());

    ReachFilter filter(triangles);
    const btTransform inTerrain = terrainWrap->getWorldTransform().inverse() * convexWrap->getWorldTransform();
    filter.center = inTerrain.getOrigin();
    filter.reach = static_cast<const btSphereShape*>(convex)->getRadius() + triangleMargin + resultOut->m_closestPointDistanceThreshold +
                   triangles.m_manifoldPtr->getContactBreakingThreshold() + Safety;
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
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, &direct);
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &swapped);
}

} // namespace Platform
