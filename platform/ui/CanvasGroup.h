#pragma once
// Transparency and interaction settings for everything below an object. The effective value for
// an object walks up from the object itself through every enabled group on it and its ancestors:
// alphas multiply, a non-interactable or non-blocking group switches the flag off, and a group
// with ignoreParentGroups stops the walk above its object. Disabled groups are skipped entirely
// (their ignoreParentGroups included). The raycast walk also stops at a nested canvas that
// overrides sorting, as the graphic raycaster's does; alpha and interaction cross canvases.
#include "platform/core/Behaviour.h"

namespace Platform {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() = default;

    // Clamped to [0, 1].
    float alpha() const { return alphaValue; }
    void SetAlpha(float value);
    bool interactable() const { return interactableFlag; }
    void SetInteractable(bool value) { interactableFlag = value; }
    bool blocksRaycasts() const { return blocksFlag; }
    void SetBlocksRaycasts(bool value) { blocksFlag = value; }
    bool ignoreParentGroups() const { return ignoreParents; }
    void SetIgnoreParentGroups(bool value) { ignoreParents = value; }

    // Product of the group alphas that apply to the object (1 without groups).
    static float EffectiveAlpha(const GameObject& object);
    static bool GroupsAllowInteraction(const GameObject& object);
    static bool GroupsBlockRaycasts(const GameObject& object);

private:
    float alphaValue = 1.0f;
    bool interactableFlag = true;
    bool blocksFlag = true;
    bool ignoreParents = false;
};

} // namespace Platform
