#pragma once
// What the run result and level complete pages share: the reward count-up, skip, the offer to
// double the reward and continuing through an interstitial. The page shows the amounts the game
// controller gives it and only asks: the double button raises an intent (the controller shows the
// video and, on its success, hands back the doubled amount), continue raises one once the
// interstitial closed. The interstitial callback is guarded: a page destroyed meanwhile is not
// called back into, a callback meant for an earlier result is ignored, continue is reported once
// per result.
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"
#include "platform/tween/UIPageAnimations.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class UIResultPageBase : public UIPage {
public:
    static constexpr float BackgroundFadeDuration = 0.2f; // s
    static constexpr float PanelShowDuration = 0.4f;      // s
    static constexpr float CountDelay = 0.35f;            // s
    static constexpr float CountDuration = 1.0f;          // s
    static constexpr float DoubleCountDuration = 0.6f;    // s
    static constexpr float ButtonsShowDuration = 0.3f;    // s
    static constexpr float ScaleInFrom = 1.1f;            // times the rest size
    static constexpr const char* AnalyticsEvent = "Default";

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform, panelScalable, buttonsScalable;
    Platform::Ref<Platform::Text> rewardText, distanceText;
    Platform::Ref<Platform::Image> rewardCurrencyIcon;
    Platform::Ref<Platform::Button> skipButton, doubleButton, continueButton;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    // The three buttons' actions (the buttons call them).
    void Skip();
    void Double();
    void Continue();

    // The video was watched: count from the shown reward up to the doubled one.
    void ApplyDoubledReward(int doubledReward);

    int Reward() const { return reward; }
    bool IsDoubled() const { return isDoubled; }
    bool IsRevealed() const { return isRevealed; }
    bool IsContinued() const { return isContinued; }
    // The count animation is running.
    bool IsCounting() const { return countTweenCase.IsActive(); }

protected:
    UIResultPageBase() = default;

    // Common part of SetResult: reward, doubled flag, distance text, reward text at 0.
    void ApplyResult(float distance, int newReward);

    virtual const char* CheckpointLabel() const = 0;
    // Offer (true) or withdraw the double button, each page in its own way.
    virtual void SetDoubleOffered(bool offered) = 0;
    virtual void RaiseDouble() = 0;
    virtual void RaiseContinue() = 0;

private:
    void Reveal(bool immediately);
    void StartCount(int from, int to, float duration, float delay, bool revealAtEnd);
    void ShowReward(int amount);
    void KillCount();
    void OnInterstitialClosed(std::uint64_t forResult);

    Platform::UIFadeAnimation backFade;
    Platform::UIScaleAnimation panelScale, buttonsScale;
    Platform::TweenCase countTweenCase;
    int reward = 0;
    bool isDoubled = false;
    bool isRevealed = false;
    bool isContinued = false;
    bool continueRaised = false;
    // Changes with every SetResult and show, so a late interstitial callback of an earlier result is ignored.
    std::uint64_t resultNumber = 0;
};

} // namespace Kestova
