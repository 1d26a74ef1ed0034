#pragma once
// Triangle geometry in the object's local space, shared by std::shared_ptr between mesh filters
// and colliders. Triangles index the vertex list three at a time, clockwise seen from the front
// (the side the normal points to). `bounds` is the local box; call RecalculateBounds after
// editing the vertices.
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    // Optional per-vertex colours, multiplied with the material's; empty draws white.
    std::vector<Color> colors;
    std::vector<Vector2> uv;  // texture channel 0
    std::vector<Vector2> uv2; // texture channel 1 (empty when unused)
    std::vector<int> triangles;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // Vertices, normals, uvs, colours, triangles and bounds; keeps the name and the dynamic hint.
    void Clear();
    void RecalculateBounds();
    // Area-weighted average of the faces around each vertex (split vertices stay hard edges).
    // Triangles with an index out of range are skipped with an engine-log error.
    void RecalculateNormals();
    // A hint for the drawing backend: the mesh is rewritten often (stream the buffers).
    void MarkDynamic() { dynamic = true; }
    bool IsDynamic() const { return dynamic; }

private:
    bool dynamic = false;
};

} // namespace Platform
