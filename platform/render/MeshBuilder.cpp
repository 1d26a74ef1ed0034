/*
 * Builds box, cylinder, sphere and quad meshes from a few shared helpers. Each builder appends
 * vertices with their normals and uvs, then adds triangles by index, and Finish computes the
 * bounds last, once all vertices exist. Triangle order is not worked out per shape: AddTriangle
 * compares the face with an outward direction and flips it if needed. Vertices must therefore be
 * in the mesh before the triangles that use them.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"

namespace Platform {

namespace {

// Pushes to all three lists together, which keeps them the same length, and returns the new
// vertex's index for use in AddTriangle.
int AddVertex(Mesh& m, Vector3 position, Vector3 normal, Vector2 uv)
{
    m.vertices.push_back(position);
    m.normals.push_back(normal);
    m.uv.push_back(uv);
    return m.vertexCount() - 1;
}

// Clockwise seen from `outward`: the order whose cross(b - a, c - a) points that way.
void AddTriangle(Mesh& m, int a, int b, int c, Vector3 outward)
{
    const Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(n, outward) < 0.0f)
        std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// Corners in order around the quad.
void AddQuad(Mesh& m, const Vector3 (&p)[4], Vector3 normal)
{
    static constexpr Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int i[4];
    for (int k = 0; k < 4; ++k)
        i[k] = AddVertex(m, p[k], normal, uvs[k]);
    // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must go around
    // the edge; a crossed order would give overlapping triangles.
    AddTriangle(m, i[0], i[1], i[2], normal);
    AddTriangle(m, i[0], i[2], i[3], normal);
}

// Too small a count is raised to the least usable one with a warning, so the caller still gets a
// closed shape.
int CheckSegments(const char* what, int segments, int least)
{
    if (segments >= least)
        return segments;
    Debug::LogWarning(std::string("MeshBuilder::") + what + ": " + std::to_string(segments) + " segments are too few; using " +
                      std::to_string(least) + ".");
    return least;
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m)
{
    m->RecalculateBounds();
    return m;
}

} // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size, Vector3 center)
{
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    // A negative size would put each face on the opposite side while its normal kept its sign,
    // turning the box inside out.
    const Vector3 h = glm::abs(size) * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            // The other two axes follow cyclically: for axis 0, u is Y and v is Z. With size (2,
            // 4, 6) around the origin, the +X face has its centre at (1, 0, 0) and reaches 2 along
            // Y and 3 along Z.
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            const Vector3 c = center + n * h;
            const Vector3 du = u * h, dv = v * h;
            const Vector3 corners[4] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
            AddQuad(*m, corners, n);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float width, int segments)
{
    segments = CheckSegments("Cylinder", segments, 3);
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    const float r = std::fabs(radius), hw = std::fabs(width) * 0.5f;
    // Unit direction number k around the X axis, starting at +Y and turning towards +Z. It serves
    // both as the side normal and, times r, as the rim offset.
    const auto ring = [&](int k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(segments);
        return Vector3(0.0f, std::cos(a), std::sin(a));
    };
    // Side: the seam is doubled so the uvs wrap.
    const int side = m->vertexCount();
    for (int k = 0; k <= segments; ++k) {
        const Vector3 n = ring(k);
        const float u = static_cast<float>(k) / static_cast<float>(segments);
        AddVertex(*m, Vector3(-hw, 0.0f, 0.0f) + n * r, n, {u, 0.0f});
        AddVertex(*m, Vector3(hw, 0.0f, 0.0f) + n * r, n, {u, 1.0f});
    }
    for (int k = 0; k < segments; ++k) {
        // Each step k owns two vertices, the -X one first. For k = 1 the corners are side + 2, 3,
        // 5 and 4, in order around the quad.
        const int a = side + 2 * k, b = a + 1, c = a + 3, d = a + 2;
        // The sum points to the middle of the segment. With only two segments the directions would
        // be opposite and cancel out, leaving AddTriangle nothing to compare with.
        const Vector3 out = ring(k) + ring(k + 1);
        AddTriangle(*m, a, b, c, out);
        AddTriangle(*m, a, c, d, out);
    }
    // Caps.
    for (float sign : {-1.0f, 1.0f}) {
        // The caps get their own rim vertices because their normals run along X, while the side's
        // point outwards; sharing them would smooth the edge.
        const Vector3 n(sign, 0.0f, 0.0f);
        const int centre = AddVertex(*m, n * hw, n, {0.5f, 0.5f});
        for (int k = 0; k < segments; ++k) {
            const Vector3 p = ring(k);
            AddVertex(*m, n * hw + p * r, n, {0.5f + 0.5f * p.y, 0.5f + 0.5f * p.z});
        }
        // The modulo closes the fan: the last triangle goes back to rim vertex 0, as the cap has
        // no doubled seam.
        for (int k = 0; k < segments; ++k)
            AddTriangle(*m, centre, centre + 1 + k, centre + 1 + (k + 1) % segments, n);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments)
{
    const int around = CheckSegments("Sphere", segments, 3);
    // 12 segments give 6 rows; 3 would give 1 and are raised to 2. With a single row both pole
    // tests below would fail and no triangle would be made.
    const int rows = std::max(2, around / 2);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    const float r = std::fabs(radius);
    const float pi = std::numbers::pi_v<float>;
    for (int j = 0; j <= rows; ++j) {
        const float phi = pi * static_cast<float>(j) / static_cast<float>(rows);
        for (int k = 0; k <= around; ++k) {
            const float theta = 2.0f * pi * static_cast<float>(k) / static_cast<float>(around);
            const Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            AddVertex(*m, n * r, n, {static_cast<float>(k) / static_cast<float>(around), 1.0f - static_cast<float>(j) / static_cast<float>(rows)});
        }
    }
    // Each row holds around + 1 vertices, as the seam column is stored twice for the uvs. With 12
    // around, at(1, 0) is 13.
    const auto at = [&](int j, int k) { return j * (around + 1) + k; };
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < around; ++k) {
            const int a = at(j, k), b = at(j, k + 1), c = at(j + 1, k + 1), d = at(j + 1, k);
            const Vector3 out = m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d];
            // At the poles one edge of the quad has shrunk to a point: one triangle only.
            if (j != 0)
                AddTriangle(*m, a, b, c, out);
            // In the first row a and b both lie on the pole, so b, c, d is the triangle with area.
            // In the last row c and d meet at the other pole and only a, b, c is kept.
            if (j != rows - 1)
                AddTriangle(*m, j == 0 ? b : a, c, d, out);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(Vector2 size)
{
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const Vector2 h = glm::abs(size) * 0.5f;
    const Vector3 corners[4] = {{-h.x, -h.y, 0.0f}, {h.x, -h.y, 0.0f}, {h.x, h.y, 0.0f}, {-h.x, h.y, 0.0f}};
    // These corners run so that their cross product points to +Z; AddTriangle sees the -Z normal
    // and swaps the order.
    AddQuad(*m, corners, Vector3(0.0f, 0.0f, -1.0f));
    return Finish(m);
}

} // namespace Platform
