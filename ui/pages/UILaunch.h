#pragma once
// The aiming page: a back button and, for the drag input, a pull gauge with a percentage.
#include "game/flow/GamePages.h"
#include "platform/core/Object.h"
#include "platform/tween/UIPageAnimations.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class UILaunch : public UIPage, public ILaunchPage {
public:
    static constexpr float FadeDuration = 0.2f; // s

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    Platform::Ref<Platform::Button> backButton; // optional
    Platform::Ref<Platform::GameObject> pullIndicator;
    Platform::Ref<Platform::Image> pullFill;
    Platform::Ref<Platform::Text> pullText;
    float pullFillMax = 0.5f; // fill amount at full tension

    void Init() override;
    void OnShow() override;
    void OnHide() override;

    void SetPullIndicatorActive(bool active) override;
    void SetPull(float tension01) override;
    void SetChromeVisible(bool visible) override;

private:
    void OnBackClicked();

    Platform::UIFadeAnimation fadeAnimation;
};

} // namespace Kestova
