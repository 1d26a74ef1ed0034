#pragma once
// Internal to platform/physics: Bullet's height field with its triangle walk done in one place.
// Bullet's walk reads every vertex through two calls, one of them virtual, and a switch on the
// data type each time; a car on a terrain asks for thousands of triangles a step. This walk
// gives the callback the same triangles, with the same vertices to the bit, in the same order.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace Platform {

// True when every point of the segment ends[0]-ends[1] (a point when they are equal) is farther
// than reach from the triangle t. Along the segment the distance from the triangle's plane is at
// least the least at its ends (zero when it crosses), and the same holds for an edge's line; the
// two add as squares. A degenerate triangle is never out of reach.
inline bool SegmentOutOfReach(const btVector3* ends, btScalar reach, const btVector3* t)
{
    const btVector3 e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
    const btVector3 n = e[0].cross(t[2] - t[0]);
    const btScalar nn = n.length2();
    if (nn <= SIMD_EPSILON)
        return false;
    const btScalar limit = reach * reach * nn;
    const btScalar d0 = n.dot(ends[0] - t[0]), d1 = n.dot(ends[1] - t[0]);
    const btScalar plane = (d0 > 0) == (d1 > 0) ? btMin(btFabs(d0), btFabs(d1)) : btScalar(0);
    const btScalar far = plane * plane; // squared distance, times |n|^2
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

class HeightfieldShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override;

protected:
    btScalar getRawHeightFieldValue(int x, int y) const override;

private:
    void Walk(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const;

    // As getVertex, for float heights with Y up.
    void Vertex(int x, int y, btVector3& vertex) const
    {
        const btScalar height = m_heightfieldDataFloat[(y * m_heightStickWidth) + x];
        vertex.setValue((-m_width / btScalar(2.0)) + x, height - m_localOrigin.getY(), (-m_length / btScalar(2.0)) + y);
        vertex *= m_localScaling;
    }
};

} // namespace Platform
