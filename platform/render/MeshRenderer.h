#pragma once
// Draws the sibling MeshFilter's mesh with the object's world matrix.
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
};

} // namespace Platform
