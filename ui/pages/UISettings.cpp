/*
 * Opens and closes the settings popup, fading the whole page while the panel scales in. The dimmed
 * background and the close button share one handler, which asks UIController to hide the page.
 */
#include "ui/pages/UISettings.h"

#include "platform/core/GameObject.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"
#include "ui/UIController.h"

namespace Kestova {

void UISettings::Show() { UIController::ShowPage<UISettings>(); }

void UISettings::Init()
{
    fadeAnimation = Platform::UIFadeAnimation(gameObject());
    SafeAreaAdapter::RegisterRectTransform(safeAreaRectTransform.Get());
    if (Platform::Button* b = fadeButton.Get())
        b->onClick.Add(this, &UISettings::OnCloseClicked);
    if (Platform::Button* b = closeButton.Get())
        b->onClick.Add(this, &UISettings::OnCloseClicked);
    // Starts the page faded out, whatever alpha it was authored with.
    fadeAnimation.SetShown(false);
    if (Platform::RectTransform* panel = panelScalable.Get()) {
        panelScale = Platform::UIScaleAnimation(panel->transform());
        panelScale.Hide();
    }
}

void UISettings::OnShow()
{
    Checkpoint::Log("Settings opened");
    fadeAnimation.Show(FadeDuration);
    // Without a panel there is no scale animation to wait for, so opened is reported while the
    // fade still runs.
    if (!panelScale.Target()) {
        NotifyOpened();
        return;
    }
    panelScale.Show(ScaleFrom, ScaleDuration, [this] { NotifyOpened(); });
}

void UISettings::OnHide()
{
    fadeAnimation.Hide(FadeDuration);
    // The scale animation only shows; the panel fades with the page and is switched off at the end.
    Platform::Ref<UISettings> self(this);
    // Waits 0.4 s, longer than the 0.25 s fade, so the panel is switched off only after the page
    // has faded out. The link drops the call if the page is destroyed first, which the plain
    // `this` inside relies on.
    Platform::TweenService::DelayedCall(ScaleDuration, [this] {
        panelScale.Hide();
        NotifyClosed();
    }).LinkTo([self] { return static_cast<bool>(self); });
}

void UISettings::OnCloseClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    UIController::HidePage(static_cast<UIPage*>(this));
}

} // namespace Kestova
