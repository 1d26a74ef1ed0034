#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

GameObject* Instantiate(const Prefab& prefab, Transform* parent)
{
    Engine* engine = Engine::Current();
    if (!prefab || !engine) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    engine->BeginConstruction();
    GameObject* root = GameObject::Create(prefab.name, parent);
    if (root)
        prefab.build(*root);
    engine->EndConstruction();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent)
{
    Engine* engine = Engine::Current();
    if (!prefab || !engine) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    engine->BeginConstruction();
    GameObject* root = GameObject::Create(prefab.name, parent);
    if (root) {
        root->transform().SetPositionAndRotation(position, rotation);
        prefab.build(*root);
    }
    engine->EndConstruction();
    return root;
}

} // namespace Platform
