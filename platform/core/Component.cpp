/*
 * Ends a component by one of two routes: destroyed alone, it also leaves its object's list;
 * destroyed with the object, it is only marked.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"

namespace Platform {

Transform& Component::transform() const { return owner->transform(); }

void Component::DestroyNow()
{
    if (IsDestroyed())
        return;
    MarkTearingDown();
    if (awake)
        Guarded("OnDestroy", [this] { OnDestroy(); });
    MarkDestroyed();
    // The transform stays listed, since the object keeps just a raw pointer to it.
    if (owner && owner->transformComponent != this) {
        auto& list = owner->components;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; }), list.end());
    }
}

void Component::TeardownWithObject()
{
    if (IsDestroyed())
        return;
    if (awake)
        Guarded("OnDestroy", [this] { OnDestroy(); });
    MarkDestroyed();
}

} // namespace Platform
