#pragma once
// A static triangle mesh. Triangles with a zero area and indices out of range make the mesh
// refused as a whole; a mesh collider under a Rigidbody is refused too.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace Platform {

class MeshCollider final : public Collider {
public:
    // Vertices in the object's local frame; three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return meshVertices; }
    const std::vector<std::uint32_t>& indices() const { return meshIndices; }

protected:
    std::shared_ptr<btCollisionShape> CreateShape(Vector3 scale, std::string& error) const override;
    float Volume(Vector3) const override { return 0.0f; }
    bool StaticOnly() const override { return true; }

private:
    std::vector<Vector3> meshVertices;
    std::vector<std::uint32_t> meshIndices;
};

} // namespace Platform
