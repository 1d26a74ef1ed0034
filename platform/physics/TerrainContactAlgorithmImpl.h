#pragma once
// Internal to platform/physics: the contacts of a sphere or a capsule with our height field.
// Bullet's convex-concave algorithm sets up a triangle shape and a per-triangle algorithm (GJK for
// a capsule) for every triangle in the convex's box; a car's ground sphere and skid capsule ride
// on the terrain, and most triangles in their boxes are too far to touch. This algorithm is
// Bullet's, step for step, with one addition: a triangle beyond the shape's contact reach is
// passed over, since the per-triangle test would add no point for it.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace Platform {

class TerrainContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                            const btCollisionObjectWrapper* body1Wrap, bool isSwapped);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& dispatchInfo,
                                   btManifoldResult* resultOut) override;
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

    // Makes the dispatcher use this algorithm for spheres and capsules against a height field, both
    // ways round.
    static void Register(btCollisionDispatcher& dispatcher);

private:
    btConvexTriangleCallback triangles; // Bullet's own: its manifold and per-triangle work
    bool isSwapped;
};

} // namespace Platform
