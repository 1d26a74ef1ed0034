/*
 * Runs the popup through an open and close cycle. Init prepares the two animations and wires both
 * close buttons to one handler. OnShow fades the background in while the panel scales, and reports
 * opened when the panel is done. OnHide fades the background out and leaves the panel's removal
 * and the closed report to a delayed call held in hideTween.
 */
#include "ui/pages/UIPreRunModifiersPopup.h"

#include "platform/core/GameObject.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"
#include "ui/UIController.h"

namespace Kestova {

void UIPreRunModifiersPopup::Show() { UIController::ShowPage<UIPreRunModifiersPopup>(); }

void UIPreRunModifiersPopup::Init()
{
    if (Platform::Button* background = backgroundCloseButton.Get())
        backFade = Platform::UIFadeAnimation(background->gameObject());
    if (Platform::RectTransform* safeArea = safeAreaRectTransform.Get())
        SafeAreaAdapter::RegisterRectTransform(safeArea);
    for (Platform::Button* button : {backgroundCloseButton.Get(), closeButton.Get()}) {
        if (!button)
            continue;
        // Removing the handler first keeps a single registration if Init runs again or both
        // references name the same button.
        button->onClick.Remove(this, &UIPreRunModifiersPopup::OnCloseClicked);
        button->onClick.Add(this, &UIPreRunModifiersPopup::OnCloseClicked);
    }
    backFade.SetShown(false);
    if (Platform::RectTransform* panel = panelScalable.Get()) {
        panelScale = Platform::UIScaleAnimation(panel->transform());
        panelScale.Hide();
    }
}

void UIPreRunModifiersPopup::OnShow()
{
    Checkpoint::Log("Pre-run modifiers popup opened", this);
    // Reopening within 0.4 s of a hide would otherwise let the pending call hide the panel and
    // report closed on an open page.
    hideTween.Kill();
    backFade.Show(FadeDuration);
    // With no panel there is no scale animation to wait for, so opened is reported at once.
    if (!panelScale.Target()) {
        NotifyOpened();
        return;
    }
    panelScale.Show(PanelScaleFrom, PanelDuration, [this] { NotifyOpened(); });
}

void UIPreRunModifiersPopup::OnHide()
{
    backFade.Hide(FadeDuration);
    // The panel's animation only pops in; it stays for the hide's length and goes at the end.
    Platform::Ref<UIPreRunModifiersPopup> self(this);
    // Closed is reported after 0.4 s, by which time the 0.25 s background fade has run its length.
    hideTween = Platform::TweenService::DelayedCall(PanelDuration, [this] {
                    panelScale.Hide();
                    NotifyClosed();
                }).LinkTo([self] { return static_cast<bool>(self); });
}

void UIPreRunModifiersPopup::OnDestroy()
{
    // The pending callbacks capture this, so they must not outlive the popup.
    hideTween.Kill();
    backFade.Kill();
    panelScale.Kill();
}

void UIPreRunModifiersPopup::OnCloseClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    UIController::HidePage(static_cast<UIPage*>(this));
}

} // namespace Kestova
