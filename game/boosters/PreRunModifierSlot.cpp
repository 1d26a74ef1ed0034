#include "game/boosters/PreRunModifierSlot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "economy/CurrencyController.h"
#include "game/boosters/PreRunModifierController.h"
#include "platform/core/GameObject.h"
#include "platform/services/Advertising.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Kestova {

namespace {

// The whole seconds still to run. The thousandth keeps the clock's rounding (a reading 1e-9 s
// past a whole second) from showing a second that is in fact gone.
double WholeSecondsLeft(double remaining)
{
    const double whole = std::ceil(remaining - 1e-3) - 1.0;
    return std::isfinite(whole) && whole > 0.0 ? whole : 0.0;
}

} // namespace

std::string PreRunModifierSlot::FormatRemaining(float seconds)
{
    const auto left = static_cast<long long>(WholeSecondsLeft(seconds));
    return fmt::format("{}:{:02}", left / 60, left % 60);
}

void PreRunModifierSlot::Init(UIPage&)
{
    data = PreRunModifierController::GetModifier(modifierType);
    if (Platform::Button* button = spendGemsButton.Get()) {
        button->onClick.Remove(this, &PreRunModifierSlot::OnSpendGemsClicked);
        button->onClick.Add(this, &PreRunModifierSlot::OnSpendGemsClicked);
    }
    if (Platform::Button* button = watchAdButton.Get()) {
        button->onClick.Remove(this, &PreRunModifierSlot::OnWatchAdClicked);
        button->onClick.Add(this, &PreRunModifierSlot::OnWatchAdClicked);
    }
    if (Platform::Image* image = icon.Get(); image && data)
        image->SetSprite(data->icon);
    if (Platform::Image* image = costCurrencyIcon.Get())
        if (const Currency* gems = CurrencyController::IsInitialized() ? CurrencyController::GetCurrency(CurrencyType::Gems) : nullptr)
            image->SetSprite(gems->Icon());
}

void PreRunModifierSlot::OnPageStateChanged(bool state)
{
    tickTween.Kill();
    pageOpen = state;
    if (!state)
        return;
    if (PreRunModifierController::IsActive(modifierType)) {
        ShowTimer();
        ScheduleTick();
    } else {
        ShowBuyState();
    }
}

void PreRunModifierSlot::OnDestroy() { tickTween.Kill(); }

void PreRunModifierSlot::OnSpendGemsClicked()
{
    Platform::SoundService::PlaySound("button_sound", 1.0f);
    if (!data || !CurrencyController::HasAmount(CurrencyType::Gems, data->gemsCost))
        return;
    CurrencyController::Substract(CurrencyType::Gems, data->gemsCost, "");
    PreRunModifierController::Activate(modifierType, PreRunModifierSource::Gems, data->gemsCost);
    OnActivated();
}

void PreRunModifierSlot::OnWatchAdClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    if (!Platform::Advertising::IsRewardedVideoLoaded())
        return;
    const UpgradeType type = modifierType;
    Platform::Ref<PreRunModifierSlot> self(this);
    Platform::Advertising::ShowRewardedVideo("Default", true, [type, self](bool success) {
        if (!success)
            return;
        // The video was watched: the modifier is the player's even if the popup is gone by now.
        PreRunModifierController::Activate(type, PreRunModifierSource::Video);
        if (PreRunModifierSlot* slot = self.Get())
            slot->OnActivated();
    });
}

void PreRunModifierSlot::OnActivated()
{
    if (!PreRunModifierController::IsActive(modifierType))
        return; // not activated after all (no controller): the slot stays for sale
    Platform::SoundService::PlaySound("powerup_activate", 1.0f);
    ShowTimer();
    tickTween.Kill();
    if (pageOpen)
        ScheduleTick();
}

void PreRunModifierSlot::ShowTimer()
{
    for (Platform::Button* button : {watchAdButton.Get(), spendGemsButton.Get()})
        if (button)
            button->gameObject().SetActive(false);
    if (Platform::Text* text = timerText.Get()) {
        text->gameObject().SetActive(true);
        text->SetText(FormatRemaining(PreRunModifierController::GetRemainingTime(modifierType)));
    }
}

void PreRunModifierSlot::ShowBuyState()
{
    for (Platform::Button* button : {watchAdButton.Get(), spendGemsButton.Get()})
        if (button)
            button->gameObject().SetActive(true);
    if (Platform::Text* text = timerText.Get())
        text->gameObject().SetActive(false);
    if (Platform::Text* text = costText.Get(); text && data)
        text->SetText(std::to_string(data->gemsCost));
}

void PreRunModifierSlot::ScheduleTick()
{
    // Next when the shown second changes, not a second after the last tick: a timer of frames
    // lands up to a frame early, and the countdown would then show a second too many, for a second.
    const double remaining = PreRunModifierController::GetRemainingTime(modifierType);
    const double untilChange = std::clamp(remaining - WholeSecondsLeft(remaining), 0.05, static_cast<double>(TickInterval));
    const float delay = static_cast<float>(untilChange) + TickMargin;
    Platform::Ref<PreRunModifierSlot> self(this);
    tickTween = Platform::TweenService::DelayedCall(delay, [this] { Tick(); }, false).LinkTo([self] {
        return static_cast<bool>(self);
    });
}

void PreRunModifierSlot::Tick()
{
    if (PreRunModifierController::IsActive(modifierType)) {
        ShowTimer();
        ScheduleTick();
    } else {
        ShowBuyState();
    }
}

} // namespace Kestova
