/*
 * Turns meshes and colours into child objects for the prefab builders. Materials and meshes are
 * cached by name for the life of the program, and AddMeshPart places a new child before leaving
 * its filter and renderer to AddMesh.
 */
#include "content/prefabs/ModelParts.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Kestova::Prefabs {

using namespace Platform;

std::shared_ptr<Material> SharedMaterial(const std::string& name, Color color)
{
    // Built on the main thread only, like every prefab.
    static std::map<std::string, std::shared_ptr<Material>> materials;
    // A new name inserts an empty pointer, which the test below fills. The colour counts only
    // then: a later call with the same name and another colour gets the first material unchanged.
    auto& slot = materials[name];
    if (!slot) {
        slot = std::make_shared<Material>(name);
        slot->SetColor(color);
    }
    return slot;
}

std::shared_ptr<Mesh> SharedMesh(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& build)
{
    static std::map<std::string, std::shared_ptr<Mesh>> meshes; // main thread only, as above
    // The build function runs only while the key's slot is empty, so a key must tell apart all
    // shapes that differ.
    auto& slot = meshes[key];
    if (!slot)
        slot = build();
    return slot;
}

MeshRenderer* AddMesh(GameObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
{
    object.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->sharedMaterial = std::move(material);
    return renderer;
}

MeshRenderer* AddMeshPart(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          Vector3 localPosition, Quaternion localRotation)
{
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(localPosition);
    object->transform().SetLocalRotation(localRotation);
    return AddMesh(*object, std::move(mesh), std::move(material));
}

Transform* AddPoint(const std::string& name, Transform& parent, Vector3 localPosition)
{
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(localPosition);
    return &object->transform();
}

// Reaches only the children present at the time of the call, so call it once the hierarchy is
// complete.
void SetLayerRecursively(GameObject& object, int layer)
{
    object.SetLayer(layer);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}

} // namespace Kestova::Prefabs
