/*
 * Shows either a self-fading toast or a blocking busy panel, with the busy panel taking
 * precedence. Init prepares the canvas group and tap button that the toast relies on and hides
 * both panels. Timed expiry and taps share FadeOutToast, and one tween handle is killed before a
 * new fade starts, so two fades never compete for the same alpha. isLoadingActive gates new toasts
 * and the spinner in Update.
 */
#include "startup/overlay/SystemMessageBehavior.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kestova {

using namespace Platform;

namespace {
constexpr float TabletAspect = 0.5625f; // width / height; wider screens match the height
}

void SystemMessageBehavior::Init()
{
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>()) {
        // The height test avoids a division by zero. 1536 x 2048 gives 0.75 and matches the
        // height; 1080 x 1920 gives exactly 0.5625 and still matches the width.
        const bool tablet =
            Screen::height() > 0 && static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) > TabletAspect;
        scaler->SetMatchWidthOrHeight(tablet ? 1.0f : 0.0f);
    }

    // The group sits on the toast panel, not on the canvas: a faded-out toast must not leave the
    // busy panel invisible.
    if (RectTransform* panel = messagePanelRectTransform.Get()) {
        CanvasGroup* group = panel->gameObject().GetComponent<CanvasGroup>();
        messagePanelCanvasGroup = group ? group : panel->gameObject().AddComponent<CanvasGroup>();
    }

    if (Text* text = messageText.Get()) {
        text->SetRaycastTarget(true);
        Button* tap = text->gameObject().GetComponent<Button>();
        if (!tap)
            tap = text->gameObject().AddComponent<Button>();
        // Removing first keeps a single subscription when Init runs again.
        tap->onClick.Remove(this, &SystemMessageBehavior::OnMessageTapped);
        tap->onClick.Add(this, &SystemMessageBehavior::OnMessageTapped);
    }

    isLoadingActive = false;
    if (GameObject* busy = loadingPanelObject.Get())
        busy->SetActive(false);
    SetToastVisible(false);
}

void SystemMessageBehavior::ShowMessage(const std::string& message, float duration)
{
    // A toast requested while the busy panel is up is dropped, not queued.
    if (isLoadingActive)
        return;
    animationTweenCase.Kill();
    if (Text* text = messageText.Get())
        text->SetText(message);
    SetToastVisible(true);
    // The previous fade may have left the group at or near zero alpha.
    if (CanvasGroup* group = messagePanelCanvasGroup.Get())
        group->SetAlpha(1.0f);
    FadeOutToast(duration, FadeDuration);
}

void SystemMessageBehavior::OnMessageTapped()
{
    animationTweenCase.Kill();
    FadeOutToast(0.0f, TapFadeDuration);
}

void SystemMessageBehavior::FadeOutToast(float delay, float duration)
{
    CanvasGroup* group = messagePanelCanvasGroup.Get();
    if (!group || !TweenService::Instance()) {
        // Nothing can fade it: a tap still takes the toast away.
        if (delay <= 0.0f)
            SetToastVisible(false);
        return;
    }
    // The tween's callbacks can run after either object is destroyed, so they capture Refs and
    // test them instead of holding raw pointers.
    Ref<CanvasGroup> groupRef(group);
    Ref<SystemMessageBehavior> self(this);
    // The delay is the toast's reading time: ShowMessage passes its duration here, while a tap
    // passes 0 to fade at once. Unscaled time lets the toast expire even when the time scale is 0.
    animationTweenCase =
        TweenService::DoFloat([groupRef] { return groupRef ? groupRef->alpha() : 0.0f; },
                              [groupRef](float a) {
                                  if (groupRef)
                                      groupRef->SetAlpha(a);
                              },
                              0.0f, duration)
            .SetDelay(delay)
            .SetEase(Ease::OutCirc)
            .SetUnscaledTime(true)
            .LinkTo([groupRef] { return static_cast<bool>(groupRef); })
            .OnComplete([self] {
                if (self)
                    self->SetToastVisible(false);
            });
}

void SystemMessageBehavior::ShowLoadingPanel()
{
    if (isLoadingActive)
        return;
    // The pending fade is stopped and the toast hidden before the flag is set, so the two panels
    // are not shown together.
    animationTweenCase.Kill();
    SetToastVisible(false);
    isLoadingActive = true;
    if (GameObject* busy = loadingPanelObject.Get())
        busy->SetActive(true);
}

void SystemMessageBehavior::ChangeLoadingMessage(const std::string& message)
{
    // Does not depend on isLoadingActive, so the text can be set before the panel is shown.
    if (Text* text = loadingStatusText.Get())
        text->SetText(message);
}

void SystemMessageBehavior::HideLoadingPanel()
{
    isLoadingActive = false;
    if (GameObject* busy = loadingPanelObject.Get())
        busy->SetActive(false);
}

void SystemMessageBehavior::Update()
{
    if (!isLoadingActive)
        return;
    // Scaling by the unscaled frame time keeps the spin rate independent of the frame rate and of
    // a paused time scale.
    if (RectTransform* icon = loadingIconRectTransform.Get())
        icon->transform().Rotate(Vector3(0.0f, 0.0f, SpinnerSpeed * Time::unscaledDeltaTime()));
}

// The registry holds this service by a Ref and lets go of it by itself.
void SystemMessageBehavior::OnDestroy() { animationTweenCase.Kill(); }

void SystemMessageBehavior::SetToastVisible(bool visible)
{
    if (RectTransform* panel = messagePanelRectTransform.Get())
        panel->gameObject().SetActive(visible);
}

} // namespace Kestova
