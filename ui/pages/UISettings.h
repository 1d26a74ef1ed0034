#pragma once
// The settings popup: sound and haptics switches, the comfort options, and the links to the
// privacy policy and the terms of use. The dimmed background and the close button close it.
#include "platform/core/Object.h"
#include "platform/tween/UIPageAnimations.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class RectTransform;
} // namespace Platform

namespace Kestova {

class UISettings : public UIPage {
public:
    static constexpr float FadeDuration = 0.25f;
    static constexpr float ScaleFrom = 1.1f;
    static constexpr float ScaleDuration = 0.4f;

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    Platform::Ref<Platform::RectTransform> panelScalable;
    Platform::Ref<Platform::Button> fadeButton, closeButton;

    bool IsPopup() const override { return true; }
    static void Show();

    void Init() override;
    void OnShow() override;
    void OnHide() override;

private:
    void OnCloseClicked();
    Platform::UIFadeAnimation fadeAnimation;
    Platform::UIScaleAnimation panelScale;
};

} // namespace Kestova
