#pragma once
// What the game controller needs from the game's pages and the run HUD. A page is a UIPage that
// also implements one of these; the controller finds it among the UI root's registered pages by
// interface (GamePageLookup.h) and skips a page that is not there.
#include "platform/core/Event.h"

namespace Kestova {

class MovementBehavior;

// The start screen with the upgrade shop.
class IStartScreenPage {
public:
    virtual ~IStartScreenPage() = default;
    Platform::Event<> OnTapToStart;
    // A new visit: gem offers for upgrades start over.
    virtual void ResetUpgradeGemOffers() = 0;
    // Shows `reward` coins, credited already, flying to the coin counter; the counter holds them
    // back until they land. 0 does nothing.
    virtual void PlayCoinsCloud(int reward) = 0;
};

// The aiming page.
class ILaunchPage {
public:
    virtual ~ILaunchPage() = default;
    Platform::Event<> OnBackPressed;
    virtual void SetPullIndicatorActive(bool active) = 0;
    virtual void SetPull(float tension01) = 0;
    // Buttons and hints; hidden while the finger drags and during the launch animation.
    virtual void SetChromeVisible(bool visible) = 0;
};

// The page shown during a run.
class IGamePage {
public:
    virtual ~IGamePage() = default;
    Platform::Event<> OnRestartPressed;
};

// What both result pages share. They show amounts they are given and send intents only: the
// controller owns the reward, shows the rewarded video and credits the reward.
class IRewardOfferPage {
public:
    virtual ~IRewardOfferPage() = default;
    // The player asks to double the reward with a rewarded video.
    Platform::Event<> OnDoublePressed;
    // The player goes on (after the interstitial, shown or not).
    Platform::Event<> OnContinuePressed;
    // The video was watched: the reward is now `doubledReward` (saved already); count up to it.
    virtual void ShowDoubledReward(int doubledReward) = 0;
};

class IRunResultPage : public IRewardOfferPage {
public:
    virtual void SetResult(float distance, int reward) = 0;
};

class ILevelCompletePage : public IRewardOfferPage {
public:
    // distance m, time s, topSpeed m/s, coins picked up in the run, reward not yet credited.
    virtual void SetResult(float distance, float time, float topSpeed, int coins, int reward) = 0;
};

class IProgressionPage {
public:
    virtual ~IProgressionPage() = default;
    virtual void SetCurrentLevel(int levelIndex) = 0;
    // Opens the page itself, playing the unlock of the current level.
    virtual void ShowUnlock() = 0;
};

// The run HUD (not a page: the game page holds it).
class IRunHud {
public:
    virtual ~IRunHud() = default;
    virtual void SetSpeed(float speed) = 0;       // m/s
    virtual void SetDistance(float distance) = 0; // m
    virtual void SetProgress(float progress01) = 0;
    virtual void SetFuel(MovementBehavior* behavior) = 0; // nullptr hides the gauge
    virtual void SetRecord(float record01) = 0;           // record distance / level length
    // Coins picked up in the run, both kinds (paid with the reward and credited at once).
    virtual void SetCoins(int /*coins*/) {}
};

} // namespace Kestova
