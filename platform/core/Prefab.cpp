/*
 * Turns a prefab into a live hierarchy: the root is created and placed, then the builder fills it
 * in, all inside one engine construction scope.
 */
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
    // The destructor closes the construction on each way out, including the early return when no
    // root was made.
    struct BuildScope {
        Engine* engine;
        explicit BuildScope(Engine* e) : engine(e) { engine->BeginConstruction(); }
        ~BuildScope() { engine->EndConstruction(); }
    } scope(engine);
    GameObject* root = GameObject::Create(prefab.name, parent);
    if (!root)
        return nullptr;
    // Placed before the builder runs, so the builder already sees the requested position and
    // rotation.
    if (position && rotation)
        root->transform().SetPositionAndRotation(*position, *rotation);
    try {
        prefab.build(*root);
    } catch (const std::exception& e) {
        // A throwing builder is only logged; the caller still gets the root, with whatever had
        // been built by then.
        Debug::LogError("Building prefab '" + prefab.name + "' failed: " + e.what());
    } catch (...) {
        Debug::LogError("Building prefab '" + prefab.name + "' failed.");
    }
    return root;
}

} // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent)
{
    return Build(prefab, parent, &position, &rotation);
}

} // namespace Platform
