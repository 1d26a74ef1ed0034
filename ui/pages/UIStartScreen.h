#pragma once
// The page between runs: tap to start, the counters, the upgrade shop, and the coin cloud that
// shows a run's reward (credited already by the game controller) landing on the coin counter.
#include <memory>
#include <vector>

#include "game/flow/GamePages.h"
#include "platform/core/Object.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class RectTransform;
class UIFadeAnimation;
} // namespace Platform

namespace Kestova {

class CurrencyUIPanelSimple;
class UpgradeSlot;

class UIStartScreen : public UIPage, public IStartScreenPage {
public:
    static constexpr float FadeDuration = 0.25f; // s
    static constexpr int CoinsCloudMinElements = 5;
    static constexpr int CoinsCloudMaxElements = 20;
    static constexpr int CoinsPerCloudElement = 10;

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    Platform::Ref<Platform::Button> tapToStartButton;
    Platform::Ref<Platform::Button> modifiersButton, settingsButton, progressionButton; // optional
    Platform::Ref<CurrencyUIPanelSimple> coinsPanel, gemsPanel;
    Platform::Ref<Platform::RectTransform> coinsCloudSpawnPoint;

    UIStartScreen();
    ~UIStartScreen() override;
    void OnDestroy() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;

    void ResetUpgradeGemOffers() override;
    void PlayCoinsCloud(int reward) override;

    // clamp(reward / CoinsPerCloudElement, CoinsCloudMinElements, CoinsCloudMaxElements).
    static int CloudElementCount(int reward);

    const std::vector<UpgradeSlot*>& UpgradeSlots() const { return upgradeSlots; }
    // Coins flying to the counter: in the wallet already, not yet shown on the counter.
    int PendingCloudReward() const { return pendingCloudReward; }

private:
    void OnCoinsArrived();
    void HoldBackCoinsCounter();
    void OnTapToStartClicked();
    void OnModifiersClicked();
    void OnSettingsClicked();
    void OnProgressionClicked();

    int pendingCloudReward = 0; // coins in the air
    std::vector<UpgradeSlot*> upgradeSlots;
    std::unique_ptr<Platform::UIFadeAnimation> fadeAnimation;
};

} // namespace Kestova
