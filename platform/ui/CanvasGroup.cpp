/*
 * Answers what alpha, interaction and raycast blocking apply to an object by one shared walk up
 * the hierarchy. Each query passes a visitor that folds one group into its result and says whether
 * to go on. Nothing is cached, so a changed flag counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {

// Visits the enabled groups that apply to the object, nearest first; visit returns false to stop.
// The groups on one object are all consulted before ignoreParentGroups ends the walk.
template <class F>
void WalkGroups(const GameObject& object, bool stopAtOverridingCanvas, F&& visit)
{
    for (const GameObject* go = &object; go; go = go->ParentObject()) {
        bool stopAbove = false;
        for (const auto& component : go->Components()) { // GetComponents would allocate per pointer move
            auto* g = GameObject::ComponentAs<CanvasGroup>(component.get());
            if (!g || g->IsDestroyed() || !g->enabled())
                continue;
            if (!visit(*g))
                return;
            stopAbove = stopAbove || g->ignoreParentGroups();
        }
        // Tested after this object's own groups, so groups on the canvas object still count and
        // only those above it are cut off.
        if (stopAtOverridingCanvas)
            if (const Canvas* c = go->GetComponent<Canvas>(); c && c->overrideSorting() && !c->isRootCanvas())
                stopAbove = true;
        if (stopAbove)
            return;
    }
}

} // namespace

void CanvasGroup::SetAlpha(float value)
{
    // Must precede the clamp, which would let NaN through and spoil every product it enters.
    if (std::isnan(value)) {
        Debug::LogError("CanvasGroup.alpha: NaN is not an alpha; ignored.");
        return;
    }
    alphaValue = std::clamp(value, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float a = 1.0f;
    WalkGroups(object, false, [&](const CanvasGroup& g) {
        // Groups of 0.5 on the object and 0.5 on its parent give 0.25.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object)
{
    bool allowed = true;
    WalkGroups(object, false, [&](const CanvasGroup& g) {
        // Plain assignment is enough: the walk ends at the first false, so no later group can
        // overwrite it.
        allowed = g.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object)
{
    bool blocks = true;
    WalkGroups(object, true, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

} // namespace Platform
