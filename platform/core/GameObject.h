#pragma once
// A named node of the scene hierarchy with an ordered list of components. Created through
// GameObject::Create or a prefab; owned by its parent (or its scene when it is a root).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace Platform {

class Scene;

class GameObject final : public Object {
public:
    // Under parent, or as a root of the scene being built (else the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Create(std::string name, GameObject* parent) { return Create(std::move(name), parent ? &parent->transform() : nullptr); }

    explicit GameObject(std::string name); // use Create; public only for make_shared
    ~GameObject() override;

    Transform& transform() const { return *transformComponent; }
    Scene* scene() const { return owningScene; }

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    void SetActive(bool value);

    int layer() const { return layerIndex; }
    void SetLayer(int value) { layerIndex = value; }
    const std::string& tag() const { return tagName; }
    void SetTag(std::string value) { tagName = std::move(value); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has a Transform");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        std::uint32_t mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>)
            mask = PhaseMaskOf<T>();
        return static_cast<T*>(Attach(component, mask));
    }

    // A component as a T, or nullptr. A final T is matched by its type's identity alone: queries
    // run every step and frame, and a failed dynamic_cast compares type names. (The game is one
    // statically linked program, so each type has exactly one type_info.)
    // Any other T: the answer of a cast depends only on the component's dynamic type, so the
    // last few types seen are kept with their answer (the offset of the T inside the component).
    template <class T> static T* ComponentAs(Component* c)
    {
        if constexpr (std::is_final_v<T>) {
            return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            struct Answer {
                const std::type_info* type = nullptr;
                std::ptrdiff_t offset = 0;
                bool match = false;
            };
            static thread_local Answer answers[8];
            const std::type_info* type = &typeid(*c);
            Answer& a = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 7];
            if (a.type != type) {
                T* t = dynamic_cast<T*>(c);
                a.type = type;
                a.match = t != nullptr;
                a.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
                return t;
            }
            return a.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset) : nullptr;
        }
    }

    // Queries walk components in order, objects depth-first in hierarchy order.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed())
                out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>())
                    return t;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }
    GameObject* ParentObject() const;

    // Depth-first, pre-order; visit returns false to stop. Inactive subtrees are skipped unless asked.
    template <class F> bool Walk(bool includeInactive, F&& visit) const
    {
        if (!includeInactive && !activeInHierarchy())
            return true;
        if (!visit(*this))
            return false;
        for (const auto& child : transformComponent->children)
            if (!child->Walk(includeInactive, visit))
                return false;
        return true;
    }

protected:
    void DestroyNow() override;

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    Component* Attach(std::shared_ptr<Component> component, std::uint32_t phaseMask);
    void RefreshActivation(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    // OnDisable for the live behaviours, and every routine on the object stopped.
    void DisableBehaviours();

    std::vector<std::shared_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    bool activeFlag = true;
    bool activeInHierarchyFlag = true;
    int layerIndex = 0;
    std::string tagName = "Untagged";
};

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const { return owner->GetComponentInChildren<T>(includeInactive); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const { return owner->GetComponentInParent<T>(includeInactive); }

} // namespace Platform
