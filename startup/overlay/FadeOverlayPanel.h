/*
 * Declares a cover whose fades in both directions are meant to run through one private helper and
 * one tween handle, with a separate easing for showing and for hiding. Destroying the panel goes
 * through the same Clear that its owner can call earlier.
 */
#pragma once
// A cover that fades its canvas group in and out.
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCase.h"
#include "startup/overlay/BaseOverlayPanel.h"

namespace Platform {
class CanvasGroup;
}

namespace Kestova {

class FadeOverlayPanel : public BaseOverlayPanel {
public:
    Platform::Ease showEasingType = Platform::Ease::Linear;
    Platform::Ease hideEasingType = Platform::Ease::Linear;

    void Init() override;
    void Clear() override;
    void Show(float duration, std::function<void()> onCompleted) override;
    void Hide(float duration, std::function<void()> onCompleted) override;

    // May be null, since the group is held through a Ref that can be empty, so callers have to
    // test the result.
    Platform::CanvasGroup* Group() const { return canvasGroup.Get(); }

    void OnDestroy() override { Clear(); }

private:
    void FadeTo(float alpha, float duration, Platform::Ease ease, std::function<void()> onCompleted);

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::TweenCase tweenCase;
};

} // namespace Kestova
