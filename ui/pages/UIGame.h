#pragma once
// The page shown during a run: a restart button; its child holds the RunHUD.
#include "game/flow/GamePages.h"
#include "platform/core/Object.h"
#include "platform/tween/UIPageAnimations.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class RectTransform;
} // namespace Platform

namespace Kestova {

class UIGame : public UIPage, public IGamePage {
public:
    static constexpr float FadeDuration = 0.2f; // s

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    Platform::Ref<Platform::Button> restartButton; // optional

    void Init() override;
    void OnShow() override;
    void OnHide() override;

private:
    void OnRestartClicked();

    Platform::UIFadeAnimation fadeAnimation;
};

} // namespace Kestova
