/*
 * Fades a whole panel through the alpha of its CanvasGroup, using the tween service. Init finds or
 * adds the group and makes it transparent. Show and Hide pass a target and their own easing to
 * FadeTo, which kills the running tween before it starts another. The tween uses unscaled time, so
 * a time scale of 0 does not hold it up.
 */
#include "startup/overlay/FadeOverlayPanel.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"

namespace Kestova {

using namespace Platform;

void FadeOverlayPanel::Init()
{
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    canvasGroup = group ? group : gameObject().AddComponent<CanvasGroup>();
    canvasGroup->SetAlpha(0.0f);
}

void FadeOverlayPanel::Clear()
{
    tweenCase.Kill();
}

void FadeOverlayPanel::Show(float duration, std::function<void()> onCompleted)
{
    FadeTo(1.0f, duration, showEasingType, std::move(onCompleted));
}

void FadeOverlayPanel::Hide(float duration, std::function<void()> onCompleted)
{
    FadeTo(0.0f, duration, hideEasingType, std::move(onCompleted));
}

void FadeOverlayPanel::FadeTo(float alpha, float duration, Ease ease, std::function<void()> onCompleted)
{
    tweenCase.Kill();
    CanvasGroup* group = canvasGroup.Get();
    if (!group || !TweenService::Instance()) {
        // Nothing to animate with: land on the end state so the transition still completes.
        if (group)
            group->SetAlpha(alpha);
        // Runs before Show or Hide returns, so the caller must be ready for its callback inside
        // the call.
        if (onCompleted)
            onCompleted();
        return;
    }
    // The getter and setter capture this reference and not the panel, and check it on each use,
    // because the group may be destroyed while the tween runs.
    Ref<CanvasGroup> groupRef(group);
    tweenCase = TweenService::DoFloat([groupRef] { return groupRef ? groupRef->alpha() : 0.0f; },
                                      [groupRef](float a) {
                                          if (groupRef)
                                              groupRef->SetAlpha(a);
                                      },
                                      alpha, duration)
                    .SetEase(ease)
                    .SetUnscaledTime(true)
                    .LinkTo([groupRef] { return static_cast<bool>(groupRef); })
                    .OnComplete([cb = std::move(onCompleted)] {
                        if (cb)
                            cb();
                    });
}

} // namespace Kestova
