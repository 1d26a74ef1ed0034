#pragma once
#include "platform/core/Object.h"

namespace Platform {

class GameObject;
class Transform;

// Something attached to a GameObject. Owned by its object; dies with it.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    bool IsAwake() const { return awake; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() : Object("") {}
    // Called once, when the object is first active in the hierarchy (after construction ends).
    virtual void Awake() {}
    virtual void OnDestroy() {}
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    // Part of destroying the whole object: no unlinking, the object releases its components.
    void TeardownWithObject();
    GameObject* owner = nullptr;
    bool awake = false;
};

} // namespace Platform
