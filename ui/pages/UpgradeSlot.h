#pragma once
// One shop slot of the start screen: sells the next stage of one registered upgrade, for its
// regular price or, once bought from in this visit and coins are short, for the gem price.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/CurrencyType.h"
#include "economy/upgrades/UpgradeType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/TweenCase.h"
#include "ui/IUIPageElement.h"

namespace Platform {
class Button;
class Image;
class Text;
class Transform;
} // namespace Platform

namespace Kestova {

class Currency;
class IUpgradeVisualTarget;

namespace Upgrades {
class BaseUpgrade;
struct BaseUpgradeStage;
} // namespace Upgrades

// A purchase that went through.
struct UpgradePurchase {
    std::string upgradeId;
    int newLevel = 0;
    CurrencyType currency = CurrencyType::Coins;
    int price = 0;
    bool gemOffer = false;
};

class UpgradeSlot : public Platform::Behaviour, public IUIPageElement {
public:
    static constexpr float PanelPunchScale = 1.06f;
    static constexpr float BadgePunchScale = 1.35f;
    static constexpr float PunchInDuration = 0.08f;  // s
    static constexpr float PunchOutDuration = 0.3f;  // s

    // Authored.
    Upgrades::UpgradeType upgradeType = Upgrades::UpgradeType::None;
    Platform::Ref<Platform::Text> titleText, costText, maxText, levelText, valueText; // all but costText optional
    Platform::Ref<Platform::Image> costIcon, previewImage;                           // costIcon optional
    Platform::Ref<Platform::Button> buyButton;
    std::vector<Platform::Ref<Platform::Image>> stageImages; // optional row of stage pips
    Platform::Color stageActiveColor{1, 1, 1, 1};
    Platform::Color stageInactiveColor{1, 1, 1, 0.3f};
    IUpgradeVisualTarget* visualTarget = nullptr; // used when neither flag is set
    bool targetCharacter = false;                  // re-dress the current player
    bool targetLauncher = false;                   // re-dress the current launcher

    ~UpgradeSlot() override;
    void OnDestroy() override;

    // Page element hooks.
    void Init(UIPage& page) override;
    void OnPageStateChanged(bool state) override;

    void Redraw();
    // Back to regular prices (a new visit); redraws when there is an upgrade.
    void ResetGemOffer();
    // The gem offer is on and the wallet cannot pay the stage's regular price.
    bool IsGemPriceActive(const Upgrades::BaseUpgradeStage& stage) const;
    void PlayPurchasePunch();
    // Cancels `activeTween`, sets the target's scale to 1, punches it up to `scale` and back.
    static Platform::TweenCase Punch(Platform::TweenCase activeTween, Platform::Transform* target, float scale);
    IUpgradeVisualTarget* GetVisualTarget() const;

    Upgrades::BaseUpgrade* Upgrade() const { return upgrade; }
    bool IsGemOfferActive() const { return isGemOfferActive; }

    // Process-wide: raised after the stage moved up and the save was requested.
    static Platform::Event<const UpgradePurchase&>& OnPurchased();

private:
    void OnBuyClicked();
    void OnCurrencyChanged(Currency& currency, std::int32_t difference);
    void Unsubscribe();

    Upgrades::BaseUpgrade* upgrade = nullptr; // owned by the upgrades registry
    bool isGemOfferActive = false;
    bool buttonWired = false;
    bool subscribed = false;
    Platform::TweenCase panelTween, badgeTween;
};

} // namespace Kestova
