/*
 * Takes a result page from opening to the continue intent: the reward text counts up, the buttons
 * appear when the count ends or is skipped, and continuing waits for an interstitial. ApplyResult
 * has to come before OnShow, which counts up to the reward stored there. `reward` holds the final
 * amount throughout while the tween changes only the text, so Skip and Continue can stop a count
 * anywhere and print the total. The first count and the doubled one share a tween handle, so
 * starting one cancels the other.
 */
#include "ui/pages/UIResultPageBase.h"

#include <cstdint>

#include <fmt/format.h>

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/services/Advertising.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"

namespace Kestova {

void UIResultPageBase::Init()
{
    backFade = Platform::UIFadeAnimation(gameObject());
    if (Platform::RectTransform* panel = panelScalable.Get())
        panelScale = Platform::UIScaleAnimation(panel->transform());
    if (Platform::RectTransform* buttons = buttonsScalable.Get())
        buttonsScale = Platform::UIScaleAnimation(buttons->transform());
    if (Platform::Button* skip = skipButton.Get())
        skip->onClick.Add(this, &UIResultPageBase::Skip);
    if (Platform::Button* twice = doubleButton.Get())
        twice->onClick.Add(this, &UIResultPageBase::Double);
    if (Platform::Button* next = continueButton.Get())
        next->onClick.Add(this, &UIResultPageBase::Continue);
    SafeAreaAdapter::RegisterRectTransform(safeAreaRectTransform.Get());
    // Without an initialized currency controller or a coins entry, the icon keeps its authored
    // sprite.
    if (Platform::Image* icon = rewardCurrencyIcon.Get(); icon && CurrencyController::IsInitialized())
        if (Currency* coins = CurrencyController::GetCurrency(CurrencyType::Coins))
            icon->SetSprite(coins->Icon());
}

void UIResultPageBase::ApplyResult(float distance, int newReward)
{
    ++resultNumber;
    reward = newReward;
    // Cleared here and not in OnShow, so showing the same result again keeps the doubled amount
    // and offers no second video.
    isDoubled = false;
    isContinued = false;
    continueRaised = false;
    if (Platform::Text* text = distanceText.Get())
        text->SetText(fmt::format("{}m", Platform::Mathf::RoundToInt(distance)));
    ShowReward(0);
}

void UIResultPageBase::OnShow()
{
    Checkpoint::Log(CheckpointLabel());
    ++resultNumber;
    isRevealed = false;
    isContinued = false;
    continueRaised = false;
    if (Platform::Button* next = continueButton.Get())
        next->SetInteractable(true);
    if (Platform::Button* skip = skipButton.Get())
        skip->gameObject().SetActive(true);
    buttonsScale.Hide();

    // The page starts opaque before its first show: fade in from nothing every time.
    backFade.SetShown(false);
    // Opened is reported by the 0.4 s panel animation when there is a panel, otherwise by the 0.2
    // s fade.
    if (panelScale.Target()) {
        backFade.Show(BackgroundFadeDuration);
        panelScale.Show(ScaleInFrom, PanelShowDuration, [this] { NotifyOpened(); });
    } else {
        backFade.Show(BackgroundFadeDuration, [this] { NotifyOpened(); });
    }

    StartCount(0, reward, CountDuration, CountDelay, true);
}

void UIResultPageBase::OnHide()
{
    KillCount();
    // A panel still popping in would report the page opened after it has closed.
    if (panelScale.IsRunning())
        panelScale.ShowImmediately();
    backFade.Hide(BackgroundFadeDuration, [this] { NotifyClosed(); });
}

void UIResultPageBase::OnDestroy()
{
    KillCount();
    // The fade and panel callbacks hold a plain `this`, unlike the count's, so they must not
    // outlive the page.
    backFade.Kill();
    panelScale.Kill();
    buttonsScale.Kill();
}

void UIResultPageBase::Reveal(bool immediately)
{
    isRevealed = true;
    if (Platform::Button* skip = skipButton.Get())
        skip->gameObject().SetActive(false);
    // Availability is sampled at this moment; Double asks again on the press because it may have
    // changed since.
    SetDoubleOffered(!isDoubled && Platform::Advertising::IsRewardedVideoLoaded());
    if (!buttonsScale.Target())
        return;
    if (immediately)
        buttonsScale.ShowImmediately();
    else
        buttonsScale.Show(ScaleInFrom, ButtonsShowDuration);
}

void UIResultPageBase::Skip()
{
    Platform::SoundService::PlaySound("button_sound");
    // Stop before printing: a live count would write its own value over the total on its next
    // update.
    KillCount();
    ShowReward(reward);
    Reveal(true);
}

void UIResultPageBase::Double()
{
    Platform::SoundService::PlaySound("button_sound");
    // A reward already doubled or handed over cannot change, so no video is worth asking for.
    if (isDoubled || isContinued || !Platform::Advertising::IsRewardedVideoLoaded())
        return;
    RaiseDouble();
}

void UIResultPageBase::ApplyDoubledReward(int doubledReward)
{
    // A repeated call, or one arriving after Continue, leaves the reward as it is.
    if (isDoubled || isContinued)
        return;
    isDoubled = true;
    SetDoubleOffered(false);
    // Counting restarts from the full old reward, not from the number on screen: with 120 doubled
    // to 240 while the text reads 50, it jumps to 120 and climbs to 240.
    const int old = reward;
    reward = doubledReward;
    // Doubled before the first count ended (its reveal is cancelled with it): reveal at the end.
    StartCount(old, reward, DoubleCountDuration, 0.0f, !isRevealed);
}

void UIResultPageBase::Continue()
{
    if (isContinued)
        return;
    Platform::SoundService::PlaySound("button_sound");
    // Set before the interstitial opens, so a second press or a late doubling is refused while it
    // is up.
    isContinued = true;
    if (Platform::Button* next = continueButton.Get())
        next->SetInteractable(false);
    KillCount();
    ShowReward(reward);
    Platform::Ref<UIResultPageBase> self(this);
    const std::uint64_t forResult = resultNumber;
    // The callback's bool is dropped: continue follows whichever value it brings.
    Platform::Advertising::ShowInterstitial(AnalyticsEvent, false, [self, forResult](bool) {
        if (UIResultPageBase* page = self.Get())
            page->OnInterstitialClosed(forResult);
    });
}

void UIResultPageBase::OnInterstitialClosed(std::uint64_t forResult)
{
    // ApplyResult and OnShow each raise the number: a press at 2 stores 2, and its callback is
    // ignored once the next ApplyResult makes it 3.
    if (forResult != resultNumber || continueRaised)
        return;
    // Set before the event: a handler that applies the next result clears this flag, and setting
    // it afterwards would undo that.
    continueRaised = true;
    RaiseContinue();
}

void UIResultPageBase::StartCount(int from, int to, float duration, float delay, bool revealAtEnd)
{
    KillCount();
    ShowReward(from);
    Platform::Ref<UIResultPageBase> self(this);
    // OutQuad slows towards the end: counting from 0 to 100, the text reads 75 at half time.
    // Unscaled time keeps it moving while game time is stopped.
    countTweenCase = Platform::TweenService::DoFloat(static_cast<float>(from), static_cast<float>(to), duration,
                                                     [self](float value) {
                                                         if (UIResultPageBase* page = self.Get())
                                                             page->ShowReward(Platform::Mathf::RoundToInt(value));
                                                     })
                         .SetEase(Platform::Ease::OutQuad)
                         .SetDelay(delay)
                         .SetUnscaledTime(true)
                         .LinkTo([self] { return static_cast<bool>(self); });
    if (revealAtEnd)
        countTweenCase.OnComplete([self] {
            if (UIResultPageBase* page = self.Get())
                page->Reveal(false);
        });
    if (!countTweenCase.IsActive()) {
        // No tween service: nothing would ever count, so land on the end at once.
        ShowReward(to);
        if (revealAtEnd)
            Reveal(false);
    }
}

void UIResultPageBase::KillCount() { countTweenCase.Kill(); }

void UIResultPageBase::ShowReward(int amount)
{
    if (Platform::Text* text = rewardText.Get())
        text->SetText("+" + CurrencyHelper::Format(amount));
}

} // namespace Kestova
