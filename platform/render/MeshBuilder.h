#pragma once
// Simple meshes with normals, uvs and bounds, centred on the local origin (Box: on `center`).
#include <memory>

#include "platform/math/MathTypes.h"

namespace Platform {

class Mesh;

class MeshBuilder {
public:
    MeshBuilder() = delete;

    // 24 vertices (hard edges), uv 0..1 per face.
    static std::shared_ptr<Mesh> Box(Vector3 size, Vector3 center = {});
    // Axis along local X (a wheel rolling along Z): `width` along X, capped ends. segments >= 3.
    static std::shared_ptr<Mesh> Cylinder(float radius, float width, int segments = 16);
    // Latitude-longitude sphere: `segments` around, segments / 2 (at least 2) from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 12);
    // In the XY plane facing -Z (towards a default camera), uv 0..1.
    static std::shared_ptr<Mesh> Quad(Vector2 size);
};

} // namespace Platform
