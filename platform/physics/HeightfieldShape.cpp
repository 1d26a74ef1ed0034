/*
 * Hands a callback the height field triangles that may touch a query box, reading float heights
 * straight from the array. processAllTriangles is the entry: a sphere cast gets its callback
 * wrapped in a filter that drops triangles out of reach of the sphere's path, and other callbacks
 * go to Walk directly. Walk picks the cells under the box and skips triangles by height, leaving
 * data that is not float or not Y-up to Bullet's version.
 */
#include "platform/physics/HeightfieldShapeImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace Platform {

btScalar HeightfieldShape::getRawHeightFieldValue(int x, int y) const
{
    if (m_heightDataType != PHY_FLOAT)
        return btHeightfieldTerrainShape::getRawHeightFieldValue(x, y);
    // Rows of x samples follow each other: with 5 samples a row, x 3 and y 2 read element 2 * 5 +
    // 3 = 13.
    return m_heightfieldDataFloat[(y * m_heightStickWidth) + x];
}

namespace {

btHeightfieldTerrainShape::Range MinMax(btScalar a, btScalar b, btScalar c)
{
    if (a > b) {
        if (b > c)
            return {c, a};
        if (a > c)
            return {b, a};
        return {b, c};
    }
    if (a > c)
        return {c, b};
    if (b > c)
        return {a, b};
    return {a, c};
}

// Hands a sphere's sweep only the triangles its path can come near: Bullet's cast reports a hit
// only where the sphere touches a triangle.
struct SweepFilter final : btTriangleCallback {
    btTriangleConvexcastCallback& inner;
    btVector3 ends[2];
    btScalar reach;

    explicit SweepFilter(btTriangleConvexcastCallback& cast) : inner(cast)
    {
        // Safety on top of the cast's own hit distance (a millimetre), far above the rounding.
        constexpr btScalar Safety = 0.01f;
        // Triangles arrive in the shape's own frame, so the path of the sphere's centre is brought
        // there once instead of moving each triangle.
        const btTransform toLocal = cast.m_triangleToWorld.inverse();
        ends[0] = toLocal(cast.m_convexShapeFrom.getOrigin());
        ends[1] = toLocal(cast.m_convexShapeTo.getOrigin());
        // The downcast relies on processAllTriangles having checked the shape type. A radius of
        // 0.5 with no margin or allowed penetration gives a reach of 0.51.
        reach = static_cast<const btSphereShape*>(cast.m_convexShape)->getRadius() + cast.m_triangleCollisionMargin +
                btFabs(cast.m_allowedPenetration) + Safety;
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        if (!SegmentOutOfReach(ends, reach, triangle))
            inner.processTriangle(triangle, partId, triangleIndex);
    }
};

} // namespace

void HeightfieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const
{
    auto* cast = dynamic_cast<btTriangleConvexcastCallback*>(callback);
    // Only a sphere is fully described by its centre's path and one radius; other convex shapes
    // get the unfiltered walk.
    if (cast && cast->m_convexShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        SweepFilter filter(*cast);
        Walk(&filter, aabbMin, aabbMax);
        return;
    }
    Walk(callback, aabbMin, aabbMax);
}

// Bullet's walk, step for step: the box in grid cells (one cell wider each way), then each cell's
// two triangles, skipped when their heights miss the box's; the second triangle of a cell reuses
// two vertices of the first and is tested on the heights of all four corners.
void HeightfieldShape::Walk(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const
{
    if (m_heightDataType != PHY_FLOAT || m_upAxis != 1) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    btVector3 localAabbMin = aabbMin * btVector3(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
    btVector3 localAabbMax = aabbMax * btVector3(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
    localAabbMin += m_localOrigin;
    localAabbMax += m_localOrigin;

    int quantizedAabbMin[3];
    int quantizedAabbMax[3];
    quantizeWithClamp(quantizedAabbMin, localAabbMin, 0);
    quantizeWithClamp(quantizedAabbMax, localAabbMax, 1);
    for (int i = 0; i < 3; ++i) {
        // Quantizing rounds to the nearest sample, which can lose the cell a limit lies in. Grid
        // limits 0.8 and 2.4 round to 1 and 2; widened to 0 and 3 they cover cells 0, 1 and 2, as
        // the end is exclusive.
        quantizedAabbMin[i]--;
        quantizedAabbMax[i]++;
    }

    int startX = 0;
    int endX = m_heightStickWidth - 1;
    int startJ = 0;
    int endJ = m_heightStickLength - 1;
    if (quantizedAabbMin[0] > startX)
        startX = quantizedAabbMin[0];
    if (quantizedAabbMax[0] < endX)
        endX = quantizedAabbMax[0];
    if (quantizedAabbMin[2] > startJ)
        startJ = quantizedAabbMin[2];
    if (quantizedAabbMax[2] < endJ)
        endJ = quantizedAabbMax[2];

    // Taken from the box before unscaling, because Vertex returns scaled heights.
    const Range aabbUpRange(aabbMin[1], aabbMax[1]);
    int indices[3] = {0, 1, 2};
    if (m_flipTriangleWinding) {
        indices[0] = 2;
        indices[2] = 0;
    }
    for (int j = startJ; j < endJ; j++) {
        for (int x = startX; x < endX; x++) {
            btVector3 vertices[3];
            // Chooses the cell's diagonal: this branch splits from (x, j) to (x + 1, j + 1), the
            // other from (x + 1, j) to (x, j + 1). With diamond subdivision alone, cell (2, 2)
            // comes here and (3, 2) does not.
            if (m_flipQuadEdges || (m_useDiamondSubdivision && !((j + x) & 1)) || (m_useZigzagSubdivision && !(j & 1))) {
                Vertex(x, j, vertices[indices[0]]);
                Vertex(x, j + 1, vertices[indices[1]]);
                Vertex(x + 1, j + 1, vertices[indices[2]]);
                Range upRange = MinMax(vertices[0][1], vertices[1][1], vertices[2][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x, j);
                // The shared corner must be copied before the next line overwrites its slot.
                vertices[indices[1]] = vertices[indices[2]];
                Vertex(x + 1, j, vertices[indices[2]]);
                // The range only grows, so the dropped corner still counts: if it is at 5 and the
                // other three at 0, a box spanning 4..6 still gets this second triangle.
                upRange.min = btMin(upRange.min, vertices[indices[2]][1]);
                upRange.max = btMax(upRange.max, vertices[indices[2]][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x + 1, j);
            } else {
                Vertex(x, j, vertices[indices[0]]);
                Vertex(x, j + 1, vertices[indices[1]]);
                Vertex(x + 1, j, vertices[indices[2]]);
                Range upRange = MinMax(vertices[0][1], vertices[1][1], vertices[2][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x, j);
                // Here the first corner is the one dropped, since the diagonal joins the other
                // two.
                vertices[indices[0]] = vertices[indices[2]];
                Vertex(x + 1, j + 1, vertices[indices[2]]);
                upRange.min = btMin(upRange.min, vertices[indices[2]][1]);
                upRange.max = btMax(upRange.max, vertices[indices[2]][1]);
                if (upRange.overlaps(aabbUpRange))
                    callback->processTriangle(vertices, 2 * x + 1, j);
            }
        }
    }
}

} // namespace Platform
