#pragma once
// Searches over every loaded scene (the persistent one last), in hierarchy order.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Platform {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    if (Engine* engine = Engine::Current())
        engine->Scenes().ForEachScene([&](const Scene& scene) {
            for (GameObject* root : scene.GetRootGameObjects())
                for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                    out.push_back(t);
        });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false)
{
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// A scene-wide lookup by object path "Root/Child/Leaf" (roots of every loaded scene).
GameObject* FindByPath(std::string_view path);

} // namespace Platform
