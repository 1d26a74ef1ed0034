#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

GameObject* Build(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation)
{
    Engine* engine = Engine::Current();
    if (!prefab || !engine) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    engine->BeginConstruction();
    GameObject* root = GameObject::Create(prefab.name, parent);
    if (root) {
        if (position && rotation)
            root->transform().SetPositionAndRotation(*position, *rotation);
        prefab.build(*root);
    }
    engine->EndConstruction();
    return root;
}

} // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent)
{
    return Build(prefab, parent, &position, &rotation);
}

} // namespace Platform
