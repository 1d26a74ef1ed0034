#pragma once
// The pre-run modifiers popup, opened from the start screen: one PreRunModifierSlot per modifier
// on a panel that pops in over a dimmed background. The background and the close button close it.
#include "platform/core/Object.h"
#include "platform/tween/UIPageAnimations.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class RectTransform;
} // namespace Platform

namespace Kestova {

class UIPreRunModifiersPopup : public UIPage {
public:
    static constexpr float FadeDuration = 0.25f;  // s
    static constexpr float PanelDuration = 0.4f;  // s
    static constexpr float PanelScaleFrom = 1.1f;

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    Platform::Ref<Platform::RectTransform> panelScalable;
    Platform::Ref<Platform::Button> backgroundCloseButton, closeButton;

    bool IsPopup() const override { return true; }
    static void Show();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    void OnCloseClicked();
    Platform::UIFadeAnimation backFade;
    Platform::UIScaleAnimation panelScale;
    Platform::TweenCase hideTween;
};

} // namespace Kestova
