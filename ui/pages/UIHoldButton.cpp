#include "ui/pages/UIHoldButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Kestova {

void UIHoldButton::Awake()
{
    button = GetComponent<Platform::Button>();
    SetFill(0.0f);
}

void UIHoldButton::OnPointerDown(Platform::PointerEventData&)
{
    // Without a button there is no interactable state to respect: the hold area always works.
    if (Platform::Button* own = button.Get(); own && !own->IsInteractable())
        return;
    isHeld = true;
    holdTimer = 0.0f;
    OnHoldStarted.Invoke();
}

void UIHoldButton::Update()
{
    if (!isHeld)
        return;
    holdTimer += Platform::Time::unscaledDeltaTime();
    // Summed float frame times fall a hair short of a whole duration; do not let that cost a frame.
    if (holdTimer + 1e-5f >= holdDuration) {
        Drop();
        OnHoldCompleted.Invoke();
        return;
    }
    SetFill(holdTimer / holdDuration);
}

void UIHoldButton::OnPointerUp(Platform::PointerEventData&)
{
    const bool wasHeld = isHeld;
    Drop();
    if (wasHeld)
        OnHoldCanceled.Invoke();
}

void UIHoldButton::OnDisable()
{
    // A hidden button gets no pointer up; a hold left standing would complete on its return.
    Drop();
}

void UIHoldButton::SetInteractable(bool value)
{
    if (Platform::Button* own = button.Get())
        own->SetInteractable(value);
    if (!value)
        Drop();
}

void UIHoldButton::Drop()
{
    isHeld = false;
    SetFill(0.0f);
}

void UIHoldButton::SetFill(float amount)
{
    if (Platform::Image* fill = fillImage.Get())
        fill->SetFillAmount(amount);
}

} // namespace Kestova
