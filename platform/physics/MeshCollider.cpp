/*
 * Checks triangle meshes and turns them into Bullet shapes. SetMesh runs Check over the whole
 * input before it stores anything, so CreateShape can work from indices that are in range and
 * vertices that are finite. Storing a mesh ends in ShapeChanged, and the world then asks for a new
 * shape through CreateShape.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// Bullet reads the triangles in place: the arrays live as long as the shape.
struct MeshStorage {
    // Members are destroyed in reverse order: the shape goes first, then the array it reads, then
    // the vectors the array points into. Keep this order when adding fields.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

std::string Check(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices)
{
    // An empty list fails here too, so a stored mesh cannot be replaced by an empty one; 7 indices
    // fail because 7 % 3 is 1.
    if (indices.empty() || indices.size() % 3 != 0)
        return fmt::format("it needs whole triangles, got {} indices", indices.size());
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not finite";
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            if (indices[i + k] >= vertices.size())
                return fmt::format("index {} is out of range ({} vertices)", indices[i + k], vertices.size());
        const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        // The cross product's length is twice the area, so a repeated index or three points on a
        // line gives 0. The test uses unscaled vertices.
        if (glm::length(glm::cross(b - a, c - a)) <= 1e-12f)
            return fmt::format("triangle {} has no area", i / 3);
    }
    return {};
}

} // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
{
    if (const std::string problem = Check(vertices, indices); !problem.empty()) {
        Debug::LogError(fmt::format("[Physics]: MeshCollider mesh refused on '{}': {}; the collider keeps its mesh.", gameObject().GetName(), problem));
        return;
    }
    meshVertices = std::move(vertices);
    meshIndices = std::move(indices);
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale, std::string& error) const
{
    // Leaving the error empty tells BuildShape that the mesh has not been set yet, so nothing is
    // logged.
    if (meshIndices.empty()) {
                return nullptr;
    }
    if (scale.x <= 0.0f || scale.y <= 0.0f || scale.z <= 0.0f) {
        error = "its scale is zero";
        return nullptr;
    }
    auto storage = std::make_shared<MeshStorage>();
    storage->vertices.reserve(meshVertices.size() * 3);
    for (const Vector3& v : meshVertices) {
        // The scale is baked into the copied vertices, so a new object scale needs a new shape.
        storage->vertices.push_back(v.x * scale.x);
        storage->vertices.push_back(v.y * scale.y);
        storage->vertices.push_back(v.z * scale.z);
    }
    storage->indices.assign(meshIndices.begin(), meshIndices.end());
    storage->array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(storage->indices.size() / 3), storage->indices.data(),
                                                                  static_cast<int>(3 * sizeof(int)), static_cast<int>(meshVertices.size()),
                                                                  storage->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    storage->shape = std::make_unique<btBvhTriangleMeshShape>(storage->array.get(), true);
    btCollisionShape* shape = storage->shape.get();
    // The returned pointer shares ownership of the whole storage while pointing at the shape, so
    // the arrays last as long as anyone holds the shape.
    return std::shared_ptr<btCollisionShape>(storage, shape);
}

} // namespace Platform
