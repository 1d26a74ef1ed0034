/*
 * Finds the button and its image once, then writes a sprite whenever the button's interactable
 * state differs from the one last shown. Awake, OnEnable and LateUpdate lead to the same lookup,
 * so one that fails is repeated on a later frame.
 */
#include "ui/pages/UIButtonDisabledSpriteBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Kestova {

void UIButtonDisabledSpriteBehavior::Awake() { Resolve(); }

void UIButtonDisabledSpriteBehavior::OnEnable() { Compare(); }

void UIButtonDisabledSpriteBehavior::LateUpdate() { Compare(); }

bool UIButtonDisabledSpriteBehavior::Resolve()
{
    if (resolved)
        return true;
    Platform::Button* own = GetComponent<Platform::Button>();
    if (!own)
        return false;
    auto* target = dynamic_cast<Platform::Image*>(own->targetGraphic());
    if (!target)
        target = GetComponent<Platform::Image>();
    if (!target)
        return false;
    button = own;
    image = target;
    // Read once, before the first swap; reading it again later could store the disabled sprite as
    // the normal one.
    activeSprite = target->GetSprite();
    resolved = true;
    return true;
}

void UIButtonDisabledSpriteBehavior::Compare()
{
    // A builder may wire the button's graphic after this component woke: look again until found.
    if (!Resolve())
        return;
    Platform::Button* own = button.Get();
    Platform::Image* target = image.Get();
    if (!own || !target)
        return;
    const bool disabled = !own->interactable();
    if (disabled == isShowingDisabled)
        return;
    isShowingDisabled = disabled;
    // A button that starts interactable is left alone, as the flag starts false.
    target->SetSprite(disabled ? disabledSprite : activeSprite);
}

} // namespace Kestova
