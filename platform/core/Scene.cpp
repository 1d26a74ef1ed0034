/*
 * Holds shared ownership of a scene's root objects and destroys them when the scene is destroyed
 * or emptied. Adding a root also makes this scene the owner of the object's hierarchy.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Platform {

namespace {
std::uint64_t nextHandle = 1;
} // namespace

Scene::Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index), handle(nextHandle++) {}

Scene::~Scene() { DestroyAllNow(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots)
        if (!r->IsDestroyed())
            out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::shared_ptr<GameObject> object)
{
    object->SetSceneRecursive(this);
    roots.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* object)
{
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == object; });
    if (it == roots.end())
        return nullptr;
    // Copied before the erase, so the object outlives its place in the list and the caller decides
    // whether to keep it. An object that is not a root here gives nullptr.
    auto keep = *it;
    roots.erase(it);
    return keep;
}

void Scene::DestroyAllNow()
{
    // Newest first, so objects made by earlier ones' callbacks go too.
    while (!roots.empty()) {
        // This reference keeps the object alive while it is taken out of roots.
        auto last = roots.back();
        if (last->IsDestroyed() || last->IsTearingDown())
            RemoveRoot(last.get()); // its own teardown, further up the stack, finishes it
        else
            Object::DestroyImmediate(last.get());
    }
}

} // namespace Platform
