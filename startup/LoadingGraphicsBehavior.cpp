/*
 * Drives the widgets of the loading screen on behalf of a GameLoading, which Init stores for the
 * calls going back. Progress and messages come in through SetLoadingState, while ShowErrorMessage
 * and HideErrorMessage swap the progress bar for the retry button and back. Retry clicks and the
 * end of the closing fade go out to the stored controller, so Init has to run first. Widgets are
 * looked up through their Ref at each use and skipped when absent.
 */
#include "startup/LoadingGraphicsBehavior.h"

#include <fmt/format.h>

#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/GameLoading.h"

namespace Kestova {

using namespace Platform;

void LoadingGraphicsBehavior::Init(GameLoading& gameLoading)
{
    loadingController = &gameLoading;
    if (CanvasScaler* scaler = canvasScaler.Get()) {
        // The casts keep the fraction that integer division would drop. 1080 x 1920 gives exactly
        // 0.5625 and matches the width; 1200 x 1920 gives 0.625 and matches the height. A zero
        // height counts as aspect 0.
        const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 0.0f;
        // Wider than 9:16 keeps the height, narrower keeps the width.
        scaler->SetMatchWidthOrHeight(aspect > 0.5625f ? 1.0f : 0.0f);
    }
    if (Image* background = backgroundImage.Get(); background && background->hasSprite()) {
        background->SetPreserveAspect(false);
        AspectRatioFitter* fitter = background->gameObject().GetComponent<AspectRatioFitter>();
        // An existing fitter is reused, so a second Init adds no duplicate.
        if (!fitter)
            fitter = background->gameObject().AddComponent<AspectRatioFitter>();
        fitter->SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
        if (background->spriteAspect() > 0.0f)
            fitter->SetAspectRatio(background->spriteAspect());
        backgroundAspectRatioFitter = fitter;
    }
    if (Button* retry = retryButton.Get()) {
        retry->onClick.RemoveAll(this); // a second Init replaces the handler
        retry->onClick.Add( // ends with this screen
            [this] {
                if (GameLoading* controller = loadingController.Get())
                    controller->RetryConnection();
            },
            this);
        retry->gameObject().SetActive(false);
    }
    if (GameObject* bar = loadingbarObject.Get())
        bar->SetActive(true);
    SetLoadingState(0.0f, "Loading..");
}

void LoadingGraphicsBehavior::SetLoadingState(float progress, const std::string& message)
{
    if (Image* bar = loadingImage.Get())
        bar->SetFillAmount(progress);
    // Rounded to a whole number: 0.256 shows as 26%. The value is not clamped here.
    if (Text* percentage = loadingPercentageText.Get())
        percentage->SetText(fmt::format("{0}%", Mathf::RoundToInt(static_cast<double>(progress) * 100.0)));
    if (Text* text = loadingMessageText.Get())
        text->SetText(message);
}

void LoadingGraphicsBehavior::ShowErrorMessage(const std::string& message)
{
    if (GameObject* bar = loadingbarObject.Get())
        bar->SetActive(false);
    if (Button* retry = retryButton.Get())
        retry->gameObject().SetActive(true);
    if (Text* text = loadingMessageText.Get())
        text->SetText(message);
}

void LoadingGraphicsBehavior::HideErrorMessage()
{
    if (GameObject* bar = loadingbarObject.Get())
        bar->SetActive(true);
    if (Button* retry = retryButton.Get())
        retry->gameObject().SetActive(false);
    if (Text* text = loadingMessageText.Get())
        text->SetText("Loading..");
}

// Both paths end in the controller's OnLoadingFinished: at once without a group or tween service,
// otherwise when the fade completes.
void LoadingGraphicsBehavior::OnLoadingFinished()
{
    auto finish = [this] {
        if (GameLoading* controller = loadingController.Get())
            controller->OnLoadingFinished();
    };
    // Ends a fade still running from an earlier call, so two never drive the same alpha.
    fadeCase.Kill();
    CanvasGroup* group = canvasGroup.Get();
    if (!group || !TweenService::Instance()) {
        // Without a tween service (a module list without "Tween") the screen just goes.
        if (group)
            group->SetAlpha(0.0f);
        finish();
        return;
    }
    // The tween's accessors hold this Ref rather than the component, so a group destroyed during
    // the fade reads as 0 and is no longer written.
    Ref<CanvasGroup> groupRef(group);
    fadeCase = TweenService::DoFloat([groupRef] { return groupRef ? groupRef->alpha() : 0.0f; },
                                     [groupRef](float a) {
                                         if (groupRef)
                                             groupRef->SetAlpha(a);
                                     },
                                     0.0f, FADE_DURATION)
                   .SetUnscaledTime(true)
                   .OnComplete(finish);
}

// The completion callback captures a plain this, so the fade must not outlive the component.
void LoadingGraphicsBehavior::OnDestroy() { fadeCase.Kill(); }

} // namespace Kestova
