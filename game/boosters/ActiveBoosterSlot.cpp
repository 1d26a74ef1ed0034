/*
 * Shows and hides one HUD slot and runs the tween that empties its fill; showing it again first
 * stops the previous tween, so two never write to the fill at once.
 */
#include "game/boosters/ActiveBoosterSlot.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"

namespace Kestova {

using namespace Platform;

void ActiveBoosterSlot::OnDestroy() { timerTween.Kill(); }

bool ActiveBoosterSlot::IsShown() const { return gameObject().activeSelf(); }

void ActiveBoosterSlot::Show(const Sprite& iconSprite, float duration)
{
    gameObject().SetActive(true);
    if (Image* image = icon.Get())
        image->SetSprite(iconSprite);
    timerTween.Kill();
    Image* fill = timerFill.Get();
    if (!fill)
        return;
    fill->SetFillAmount(1.0f);
    // The tween holds the handle, not the Image, and resolves it at each step, so an Image gone
    // midway is skipped.
    timerTween = TweenService::DoFloat(1.0f, 0.0f, duration, [handle = timerFill](float value) {
                     if (Image* image = handle.Get())
                         image->SetFillAmount(value);
                 }).SetEase(Ease::Linear);
}

void ActiveBoosterSlot::Hide()
{
    timerTween.Kill();
    gameObject().SetActive(false);
}

} // namespace Kestova
