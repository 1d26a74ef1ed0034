/*
 * Empties a mesh and derives its bounds and normals from the vertex and triangle lists. Both
 * results are snapshots: later edits to the vertices leave them stale until the matching call is
 * repeated.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "platform/log/Log.h"

namespace Platform {

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    uv2.clear();
    triangles.clear();
    bounds = {};
}

void Mesh::RecalculateBounds()
{
    // Without vertices there is no first point to start the box from, so it is reset.
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vector3(0.0f));
    const int count = vertexCount();
    int skipped = 0;
    // One or two leftover indices at the end are ignored: 7 indices give 2 triangles.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        // Clockwise seen from the front: this cross product points out of the front face. Its
        // length is twice the area, which weights the average.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Added unnormalised: right triangles with legs of 1 and 2 contribute lengths 1 and 4, so
        // the larger face dominates a shared vertex.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float len = glm::length(n);
        // Unused vertices and zero-area faces sum to about zero; they get straight up instead of a
        // division by zero.
        n = len > 1e-12f ? n / len : Vector3(0.0f, 1.0f, 0.0f);
    }
    if (skipped > 0)
        Debug::LogError("Mesh '" + name + "': " + std::to_string(skipped) + " triangle(s) index past the " + std::to_string(count) +
                        " vertices; their normals were skipped.");
}

} // namespace Platform
