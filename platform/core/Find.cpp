/*
 * Resolves a path by matching its first part against root names and handing the rest to
 * Transform::Find.
 */
#include "platform/core/Find.h"

namespace Platform {

GameObject* FindByPath(std::string_view path)
{
    if (path.empty())
        return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    if (Engine* engine = Engine::Current())
        engine->Scenes().ForEachScene([&](const Scene& scene) {
            for (GameObject* root : scene.GetRootGameObjects()) {
                if (found || root->GetName() != rootName)
                    continue;
                // A root with the right name but no such child does not end the search, so a later
                // root of that name can still match.
                if (slash == std::string_view::npos)
                    found = root;
                else if (Transform* t = root->transform().Find(path.substr(slash + 1)))
                    found = &t->gameObject();
            }
        });
    return found;
}

} // namespace Platform
