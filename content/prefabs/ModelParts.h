#pragma once
// Small helpers for the prefab builders: a named child carrying one procedural mesh in one colour.
#include <functional>
#include <memory>
#include <string>

#include "platform/math/MathTypes.h"

namespace Platform {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
} // namespace Platform

namespace Kestova::Prefabs {

// One shared material per colour name, so every car body of a model shares it.
std::shared_ptr<Platform::Material> SharedMaterial(const std::string& name, Platform::Color color);

// One mesh per shape key, built once and shared by every instance, so the many copies of a
// course object (coins, crates) are one instanced batch in the window. Never edit a shared mesh.
std::shared_ptr<Platform::Mesh> SharedMesh(const std::string& key, const std::function<std::shared_ptr<Platform::Mesh>()>& build);

// A child object under `parent` at a local position with the mesh drawn in the material.
Platform::MeshRenderer* AddMeshPart(const std::string& name, Platform::Transform& parent, std::shared_ptr<Platform::Mesh> mesh,
                                    std::shared_ptr<Platform::Material> material, Platform::Vector3 localPosition = {},
                                    Platform::Quaternion localRotation = Platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
// Mesh filter and renderer on an existing object.
Platform::MeshRenderer* AddMesh(Platform::GameObject& object, std::shared_ptr<Platform::Mesh> mesh, std::shared_ptr<Platform::Material> material);

Platform::Transform* AddPoint(const std::string& name, Platform::Transform& parent, Platform::Vector3 localPosition);

// Puts the object and everything under it on the layer.
void SetLayerRecursively(Platform::GameObject& object, int layer);

} // namespace Kestova::Prefabs
