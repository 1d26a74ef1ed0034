#pragma once
// Draws the sibling MeshFilter's mesh with the object's world matrix.
#include <cstdint>

#include "platform/render/Renderer.h"

namespace Platform {

class Mesh;

class MeshRenderer : public Renderer {
public:
    // The mesh's local bounds through the world matrix (box around the 8 moved corners); a zero
    // box at the object's position without a filter or a mesh.
    Bounds bounds() const override;
    // The sibling filter's mesh, or nullptr.
    Mesh* mesh() const;

private:
    // The render pass asks every renderer every frame; most of them did not move.
    mutable Bounds cachedBounds;
    mutable Bounds cachedMeshBounds;
    mutable const Mesh* cachedMesh = nullptr;
    mutable std::uint64_t cachedChange = ~std::uint64_t(0);
};

} // namespace Platform
