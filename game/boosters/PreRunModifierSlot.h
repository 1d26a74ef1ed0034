#pragma once
// One modifier for sale in the modifiers popup: its gem price and a video button while it is not
// active, its countdown ("9:59") while it is. Ticks once a second while its page is open.
#include <string>

#include "economy/upgrades/UpgradeType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"
#include "ui/IUIPageElement.h"

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace Kestova {

struct PreRunModifierData;

class PreRunModifierSlot : public Platform::Behaviour, public IUIPageElement {
public:
    static constexpr float TickInterval = 1.0f; // s of scaled game time, at most, between redraws
    static constexpr float TickMargin = 0.02f;  // s past the change of second: about a frame

    // Authored.
    UpgradeType modifierType = UpgradeType::None;
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Text> costText;
    Platform::Ref<Platform::Image> costCurrencyIcon;
    Platform::Ref<Platform::Text> timerText;
    Platform::Ref<Platform::Button> watchAdButton, spendGemsButton;

    void Init(UIPage& page) override;
    void OnPageStateChanged(bool state) override;
    void OnDestroy() override;

    // "{minutes}:{seconds:00}" of the whole seconds still to run: a second that has begun counts
    // as gone, so a fresh 600 s shows 9:59 whether or not the clock moved since the purchase.
    static std::string FormatRemaining(float seconds);

    const PreRunModifierData* Data() const { return data; }

private:
    void OnSpendGemsClicked();
    void OnWatchAdClicked();
    void OnActivated();
    void ShowTimer();
    void ShowBuyState();
    void ScheduleTick();
    void Tick();

    const PreRunModifierData* data = nullptr;
    bool pageOpen = false; // ticks run only while the page is shown
    Platform::TweenCase tickTween;
};

} // namespace Kestova
