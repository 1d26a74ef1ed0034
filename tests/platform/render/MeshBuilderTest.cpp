/*
 * Tests generated meshes by their geometry instead of against fixed vertex lists. A table of
 * shapes runs through shared checks on array sizes, bounds, winding and normal length, and a
 * second test pins which way the quad and the cylinder face. The Mesh tests then recompute normals
 * and bounds from raw vertices, including a triangle list with a bad index. Vectors are compared
 * with a tolerance, since they come out of floating-point work.
 */
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"
#include "support/VectorExpect.h"

namespace {

using namespace Platform;

using Platform::Testing::ExpectNear;

TEST(MeshBuilder, ShapesAreClosedOutwardFacingAndBounded)
{
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 center, extents;
        bool convexAroundCenter;
    } cases[] = {
        {"box", MeshBuilder::Box({2, 4, 6}, {1, 0, -1}), {1, 0, -1}, {1, 2, 3}, true},
        // A wheel: the axis along X, so its width is the X size.
        {"cylinder", MeshBuilder::Cylinder(0.5f, 0.3f, 16), {0, 0, 0}, {0.15f, 0.5f, 0.5f}, true},
        {"sphere", MeshBuilder::Sphere(2.0f, 12), {0, 0, 0}, {2, 2, 2}, true},
        {"quad", MeshBuilder::Quad({3, 1}), {0, 0, 0}, {1.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh& m = *c.mesh;
        ASSERT_GT(m.vertexCount(), 0);
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        EXPECT_EQ(m.uv.size(), m.vertices.size());
        // A multiple of three keeps t + 1 and t + 2 inside the list in the loop below.
        ASSERT_EQ(m.triangles.size() % 3, 0u);
        ExpectNear(m.bounds.center, c.center);
        ExpectNear(m.bounds.extents, c.extents);
        for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
            const int a = m.triangles[t], b = m.triangles[t + 1], d = m.triangles[t + 2];
            // Checked before the indices are used to read vertices; ASSERT ends the test at the
            // first bad one.
            ASSERT_TRUE(a >= 0 && b >= 0 && d >= 0 && a < m.vertexCount() && b < m.vertexCount() && d < m.vertexCount());
            const Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
            ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
            // Clockwise seen from outside: the face normal agrees with the stored normals and,
            // on convex shapes, points away from the centre.
            EXPECT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0.0f) << "triangle " << t / 3;
            if (c.convexAroundCenter) {
                EXPECT_GT(glm::dot(face, (m.vertices[a] + m.vertices[b] + m.vertices[d]) / 3.0f - c.center), 0.0f) << "triangle " << t / 3;
            }
        }
        for (Vector3 n : m.normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

TEST(MeshBuilder, QuadFacesTheDefaultCameraAndCylinderRollsAboutX)
{
    const auto quad = MeshBuilder::Quad({1, 1});
    for (Vector3 n : quad->normals)
        ExpectNear(n, {0, 0, -1});
    const auto wheel = MeshBuilder::Cylinder(1.0f, 0.5f, 8);
    for (std::size_t i = 0; i < wheel->vertices.size(); ++i) {
        // A cap normal has |x| near 1 and a side normal near 0, so 0.5 tells them apart. Cap
        // vertices sit at half the 0.5 width, 0.25 to either side.
        const Vector3 n = wheel->normals[i];
        // Side normals are radial (no X part); caps face along the axis.
        if (std::abs(n.x) < 0.5f)
            EXPECT_NEAR(n.x, 0.0f, 1e-5f);
        else
            EXPECT_NEAR(std::abs(wheel->vertices[i].x), 0.25f, 1e-5f);
    }
}

TEST(Mesh, RecalculateNormalsMatchesTheBuiltNormalsAndSkipsBadTriangles)
{
    auto box = MeshBuilder::Box({1, 2, 3});
    // A copy, because RecalculateNormals rewrites the mesh's own array.
    const std::vector<Vector3> built = box->normals;
    box->RecalculateNormals();
    ASSERT_EQ(box->normals.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        ExpectNear(box->normals[i], built[i]);

    Mesh m;
    m.name = "Broken";
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // The first triangle is good: (0,1,0) x (1,1,0) is (0,0,-1), the normal expected below. The
    // second names vertex 7 of 3, so it alone is skipped.
    m.triangles = {0, 1, 2, 0, 1, 7};
    LogCapture log;
    m.RecalculateNormals();
    EXPECT_TRUE(log.Contains(LogType::Error, "Mesh 'Broken': 1 triangle(s) index past the 3 vertices; their normals were skipped."));
    ExpectNear(m.normals[0], {0, 0, -1});
}

TEST(Mesh, BoundsFollowTheVerticesAndClearResets)
{
    Mesh m;
    m.vertices = {{-1, 2, 0}, {3, -2, 5}};
    m.RecalculateBounds();
    // Each axis is taken on its own: the least x, -1, comes from the first vertex and the least y,
    // -2, from the second.
    ExpectNear(m.bounds.min(), {-1, -2, 0});
    ExpectNear(m.bounds.max(), {3, 2, 5});
    m.MarkDynamic();
    // Clear drops the vertices and the bounds but leaves the dynamic mark set.
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    ExpectNear(m.bounds.extents, {0, 0, 0});
    EXPECT_TRUE(m.IsDynamic());
}

} // namespace
