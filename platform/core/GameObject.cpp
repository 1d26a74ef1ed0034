/*
 * Builds scene objects, attaches components to them, switches them on and off and tears them down.
 * Ownership runs downwards through shared pointers, from a parent's child list or a scene to the
 * object and on to its components, while the links back up are raw pointers. Both activation and
 * destruction first settle flags over the whole subtree and only then run component callbacks,
 * since those callbacks may switch objects or add components themselves. Creating a root needs a
 * current engine; creating under a parent does not.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace Platform {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    auto go = std::make_shared<GameObject>(std::move(name));
    auto t = std::make_shared<Transform>();
    t->owner = go.get();
    // Marked awake from the start, so the activation pass never queues the transform for Awake
    // during a build.
    t->awake = true;
    t->SetName(go->GetName());
    go->transformComponent = t.get();
    go->components.push_back(std::move(t));
    if (parent) {
        GameObject& p = parent->gameObject();
        go->transformComponent->parentTransform = parent;
        go->owningScene = p.owningScene;
        // The object's own flag starts true, so its effective state is simply the parent's: under
        // an inactive parent it starts inactive.
        go->activeInHierarchyFlag = p.activeInHierarchy();
        parent->children.push_back(go);
    } else if (Engine* engine = Engine::Current()) {
        Scene& scene = engine->Scenes().SceneForNewObjects();
        go->owningScene = &scene;
        scene.AddRoot(go);
    } else {
        Debug::LogError("GameObject::Create needs a running engine.");
        return nullptr;
    }
    return go.get();
}

GameObject* GameObject::ParentObject() const
{
    Transform* p = transformComponent->parent();
    return p ? &p->gameObject() : nullptr;
}

// On an inactive object the component is only stored; RefreshActivation wakes it when the object
// turns on. A refused component is released on return, and the caller gets null.
Component* GameObject::Attach(std::shared_ptr<Component> component, std::uint32_t phaseMask)
{
    Component* c = component.get();
    if (IsTearingDown()) {
        Debug::LogError("Cannot add a component to '" + GetName() + "' while it is being destroyed.");
        return nullptr;
    }
    c->owner = this;
    c->SetName(GetName());
    if (auto* b = dynamic_cast<Behaviour*>(c))
        b->phaseMask = phaseMask;
    // Stored before it is woken, so a GetComponent call made from its Awake already finds it.
    components.push_back(std::move(component));
    if (IsDestroyed() || !activeInHierarchy())
        return c;
    Engine* engine = Engine::Current();
    if (engine && engine->Constructing()) {
        engine->QueueAwake(c);
        return c;
    }
    Engine::AwakeAndEnable(*c);
    return c;
}

void GameObject::SetActive(bool value)
{
    if (activeFlag == value)
        return;
    activeFlag = value;
    GameObject* p = ParentObject();
    // A root counts as having an active parent. Under an inactive parent the own flag changes but
    // the effective state stays false, so no callback runs.
    RefreshActivation(p ? p->activeInHierarchy() : true);
}

void GameObject::RefreshActivation(bool parentActive)
{
    // Flags for the whole subtree first, so callbacks see a consistent hierarchy. The lists are
    // kept per nesting depth (callbacks switch objects too), so a pickup hidden mid-run
    // allocates nothing.
    static thread_local std::deque<std::pair<std::vector<GameObject*>, std::vector<GameObject*>>> lists;
    static thread_local std::size_t depth = 0;
    if (lists.size() <= depth)
        lists.emplace_back();
    // These references must survive a nested call that appends another entry, which a deque
    // guarantees and a vector would not.
    auto& [turnedOn, turnedOff] = lists[depth];
    struct Nest {
        std::vector<GameObject*>& on;
        std::vector<GameObject*>& off;
        std::size_t& depth;
        ~Nest()
        {
            on.clear();
            off.clear();
            --depth;
        }
    } nest{turnedOn, turnedOff, ++depth};
    struct Collector {
        static void Run(GameObject& go, bool parentOn, std::vector<GameObject*>& on, std::vector<GameObject*>& off)
        {
            // With this object off, a child whose own flag is true gets true && false = false and
            // is listed as turned off; a child that was already off is not listed.
            const bool now = go.activeFlag && parentOn;
            if (now != go.activeInHierarchyFlag) {
                go.activeInHierarchyFlag = now;
                (now ? on : off).push_back(&go);
            }
            for (const auto& child : go.transformComponent->children)
                Run(*child, now, on, off);
        }
    };
    Collector::Run(*this, parentActive, turnedOn, turnedOff);

    Engine* engine = Engine::Current();
    for (GameObject* go : turnedOff)
        go->DisableBehaviours();
    for (GameObject* go : turnedOn) {
        // An earlier callback may have destroyed this object or switched it off again.
        if (go->IsDestroyed() || !go->activeInHierarchy())
            continue;
        // By index, because Awake or OnEnable may add components and reallocate the list.
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (engine && engine->Constructing() && !c->awake)
                engine->QueueAwake(c);
            else
                Engine::AwakeAndEnable(*c);
        }
    }
}

void GameObject::DisableBehaviours()
{
    Engine* engine = Engine::Current();
    // By index: OnDisable may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* b = ComponentAs<Behaviour>(components[i].get());
        if (!b)
            continue;
        if (b->live) {
            // Cleared before OnDisable runs, so a nested pass over this object cannot call it a
            // second time.
            b->live = false;
            if (engine)
                engine->OnBehaviourDead(*b);
            Guarded("OnDisable", [b] { b->OnDisable(); });
        }
        // Also reached for behaviours that are not live, so their routines stop too.
        b->StopAllRoutines();
    }
}

void GameObject::SetSceneRecursive(Scene* scene)
{
    owningScene = scene;
    for (const auto& child : transformComponent->children)
        child->SetSceneRecursive(scene);
}

void GameObject::DestroyNow()
{
    // Destroying a parent marks its children destroyed, so a later call on one of them returns
    // here.
    if (IsDestroyed())
        return;
    std::vector<GameObject*> subtree;
    Walk(true, [&](const GameObject& go) {
        subtree.push_back(const_cast<GameObject*>(&go));
        return true;
    });
    Engine* engine = Engine::Current();
    // Nothing in the subtree may come alive again from the callbacks below.
    for (GameObject* go : subtree) {
        go->MarkTearingDown();
        for (const auto& c : go->components)
            c->MarkTearingDown();
    }
    // Every OnDisable in the subtree runs before the first teardown, so these callbacks still find
    // their relatives undestroyed.
    for (GameObject* go : subtree)
        go->DisableBehaviours();
    for (GameObject* go : subtree) {
        for (std::size_t i = 0; i < go->components.size(); ++i)
            go->components[i]->TeardownWithObject();
        go->MarkDestroyed();
    }
    // Unlink last: this may release the final owner, so keep ourselves alive until we return.
    auto keepAlive = shared_from_this();
    // Only the top of the subtree is unlinked; descendants stay in their parents' child lists and
    // are released along with them.
    if (Transform* p = transformComponent->parent()) {
        auto& siblings = p->children;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }), siblings.end());
        transformComponent->parentTransform = nullptr;
    } else if (owningScene) {
        owningScene->RemoveRoot(this);
    }
    if (engine)
        engine->Routines().Collect();
}

} // namespace Platform
