/*
 * Fades the run page in and out and reports the end of each fade through NotifyOpened and
 * NotifyClosed. Init has to come first, since it binds the fade to this object and connects the
 * restart button.
 */
#include "ui/pages/UIGame.h"

#include "platform/core/GameObject.h"
#include "platform/services/SoundService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"

namespace Kestova {

void UIGame::Init()
{
    fadeAnimation = Platform::UIFadeAnimation(gameObject());
    if (Platform::Button* restart = restartButton.Get())
        restart->onClick.Add(this, &UIGame::OnRestartClicked);
    SafeAreaAdapter::RegisterRectTransform(safeAreaRectTransform.Get());
}

void UIGame::OnRestartClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    // The page stays open here; what a restart means is left to the event's listeners.
    OnRestartPressed.Invoke();
}

void UIGame::OnShow()
{
    Checkpoint::Log("Game HUD opened");
    // The page starts opaque before its first show: fade in from nothing every time.
    fadeAnimation.SetShown(false);
    fadeAnimation.Show(FadeDuration, [this] { NotifyOpened(); });
}

void UIGame::OnHide()
{
    fadeAnimation.Hide(FadeDuration, [this] { NotifyClosed(); });
}

} // namespace Kestova
