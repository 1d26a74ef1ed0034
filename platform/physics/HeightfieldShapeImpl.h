#pragma once
// Internal to platform/physics: Bullet's height field with its triangle walk done in one place.
// Bullet's walk reads every vertex through two calls, one of them virtual, and a switch on the
// data type each time; a car on a terrain asks for thousands of triangles a step. This walk
// gives the callback the same triangles, with the same vertices to the bit, in the same order.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace Platform {

class HeightfieldShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override;

protected:
    btScalar getRawHeightFieldValue(int x, int y) const override;

private:
    // As getVertex, for float heights with Y up.
    void Vertex(int x, int y, btVector3& vertex) const
    {
        const btScalar height = m_heightfieldDataFloat[(y * m_heightStickWidth) + x];
        vertex.setValue((-m_width / btScalar(2.0)) + x, height - m_localOrigin.getY(), (-m_length / btScalar(2.0)) + y);
        vertex *= m_localScaling;
    }
};

} // namespace Platform
