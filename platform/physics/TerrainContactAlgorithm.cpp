#include "platform/physics/TerrainContactAlgorithmImpl.h"

#include "platform/physics/HeightfieldShapeImpl.h"

#include <new>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace Platform {

namespace {

// Safety on top of the contact reach, far above the rounding of the test and of GJK's distance.
constexpr btScalar Safety = 0.01f;

// Hands Bullet's callback only the triangles a sphere or capsule can reach: the segment at its
// core (a sphere's is a point) is farther from the triangle than the ball's radius plus the
// contact reach.
struct ReachFilter final : btTriangleCallback {
    btConvexTriangleCallback& inner;
    btVector3 ends[2];
    btScalar reach = 0; // the ball's radius plus the contact reach

    explicit ReachFilter(btConvexTriangleCallback& c) : inner(c) {}

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        // Bullet's own box test first: it passes over these anyway, and it is the cheaper test.
        if (TestTriangleAgainstAabb2(triangle, inner.getAabbMin(), inner.getAabbMax()) && !SegmentOutOfReach(ends, reach, triangle))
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
