#include "ui/pages/UIStartScreen.h"

#include <algorithm>
#include <cstdint>

#include "economy/CurrencyController.h"
#include "economy/CurrencyType.h"
#include "economy/CurrencyUIPanelSimple.h"
#include "economy/cloud/CurrencyCloud.h"
#include "economy/upgrades/UpgradeGemPriceController.h"
#include "game/flow/GamePageLookup.h"
#include "platform/core/GameObject.h"
#include "platform/services/SoundService.h"
#include "platform/tween/UIPageAnimations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"
#include "ui/UIController.h"
#include "ui/pages/UIPreRunModifiersPopup.h"
#include "ui/pages/UISettings.h"
#include "ui/pages/UpgradeSlot.h"
#include "ui/pages/UpgradeVisualSequence.h"

namespace Kestova {

UIStartScreen::UIStartScreen() = default;
UIStartScreen::~UIStartScreen() = default;

void UIStartScreen::OnDestroy()
{
    if (fadeAnimation)
        fadeAnimation->Kill();
    // The start screen goes with the game scene; so does whatever the cinematic was touching.
    UpgradeVisualSequence::Unload();
}

void UIStartScreen::Init()
{
    if (!fadeAnimation)
        fadeAnimation = std::make_unique<Platform::UIFadeAnimation>(gameObject());
    upgradeSlots = gameObject().GetComponentsInChildren<UpgradeSlot>(true);

    // Init runs once per page preparation; guard the handlers so a second one does not double them.
    if (Platform::Button* button = tapToStartButton.Get()) {
        button->onClick.Remove(this, &UIStartScreen::OnTapToStartClicked);
        button->onClick.Add(this, &UIStartScreen::OnTapToStartClicked);
    }
    if (Platform::Button* button = modifiersButton.Get()) {
        button->onClick.Remove(this, &UIStartScreen::OnModifiersClicked);
        button->onClick.Add(this, &UIStartScreen::OnModifiersClicked);
    }
    if (Platform::Button* button = settingsButton.Get()) {
        button->onClick.Remove(this, &UIStartScreen::OnSettingsClicked);
        button->onClick.Add(this, &UIStartScreen::OnSettingsClicked);
    }
    if (Platform::Button* button = progressionButton.Get()) {
        button->onClick.Remove(this, &UIStartScreen::OnProgressionClicked);
        button->onClick.Add(this, &UIStartScreen::OnProgressionClicked);
    }

    if (CurrencyUIPanelSimple* panel = coinsPanel.Get())
        panel->Init();
    if (CurrencyUIPanelSimple* panel = gemsPanel.Get())
        panel->Init();
    if (Platform::RectTransform* safeArea = safeAreaRectTransform.Get())
        SafeAreaAdapter::RegisterRectTransform(safeArea);
}

void UIStartScreen::OnShow()
{
    Checkpoint::Log("Start screen opened", this);
    for (CurrencyUIPanelSimple* panel : {coinsPanel.Get(), gemsPanel.Get()}) {
        if (!panel)
            continue;
        panel->Activate();
        // The balance may have changed while the counter was not listening.
        panel->Redraw();
    }
    HoldBackCoinsCounter();
    if (!fadeAnimation) {
        NotifyOpened();
        return;
    }
    // The fade runs from the current alpha, and a hide leaves it fully shown: start from nothing.
    fadeAnimation->SetShown(false);
    fadeAnimation->Show(FadeDuration, [this] { NotifyOpened(); });
}

void UIStartScreen::OnHide()
{
    if (fadeAnimation)
        fadeAnimation->SetShown(true);
    for (CurrencyUIPanelSimple* panel : {coinsPanel.Get(), gemsPanel.Get()})
        if (panel)
            panel->Disable();
    NotifyClosed();
}

void UIStartScreen::ResetUpgradeGemOffers()
{
    Upgrades::UpgradeGemPriceController::ResetPurchases();
    for (UpgradeSlot* slot : upgradeSlots)
        slot->ResetGemOffer();
}

int UIStartScreen::CloudElementCount(int reward)
{
    return std::clamp(reward / CoinsPerCloudElement, CoinsCloudMinElements, CoinsCloudMaxElements);
}

void UIStartScreen::PlayCoinsCloud(int reward)
{
    if (reward <= 0)
        return;
    pendingCloudReward += reward;
    HoldBackCoinsCounter();

    const std::string key = CurrencyTypeName(CurrencyType::Coins);
    if (!CurrencyCloud::IsRegistered(key)) {
        OnCoinsArrived();
        return;
    }
    Platform::RectTransform* target = nullptr;
    if (CurrencyUIPanelSimple* panel = coinsPanel.Get())
        if (Platform::Image* icon = panel->Image())
            target = &icon->rectTransform();
    Platform::Ref<UIStartScreen> self(this);
    // The cloud calls back even when it cannot fly (no spawn point or counter), so the reward
    // still arrives; a start screen gone by then has nothing left to credit into.
    CurrencyCloud::SpawnCurrency(key, coinsCloudSpawnPoint.Get(), target, CloudElementCount(reward), "",
                                 CurrencyCloud::Timing::Fast, [self] {
                                     if (UIStartScreen* page = self.Get())
                                         page->OnCoinsArrived();
                                 });
}

void UIStartScreen::OnCoinsArrived()
{
    if (pendingCloudReward <= 0)
        return;
    pendingCloudReward = 0;
    if (CurrencyUIPanelSimple* panel = coinsPanel.Get(); panel && panel->IsInitialized())
        panel->Redraw();
}

void UIStartScreen::HoldBackCoinsCounter()
{
    // The wallet has the coins already; the counter shows them when they land.
    CurrencyUIPanelSimple* panel = coinsPanel.Get();
    if (pendingCloudReward <= 0 || !panel || !panel->IsInitialized() || !CurrencyController::IsInitialized())
        return;
    const std::int64_t shown = static_cast<std::int64_t>(CurrencyController::Get(CurrencyType::Coins)) - pendingCloudReward;
    panel->SetAmount(static_cast<std::int32_t>(std::max<std::int64_t>(shown, 0)), panel->useFormattedAmount);
}

void UIStartScreen::OnTapToStartClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    OnTapToStart.Invoke();
}

void UIStartScreen::OnModifiersClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    // A game without the popup (a test's start screen) only plays the sound.
    UIController* controller = UIController::Instance();
    if (controller && FindPage<UIPreRunModifiersPopup>(controller))
        UIPreRunModifiersPopup::Show();
}

void UIStartScreen::OnSettingsClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    if (UIController::GetPage(std::type_index(typeid(UISettings))))
        UISettings::Show();
}

void UIStartScreen::OnProgressionClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    UIController* controller = UIController::Instance();
    PageLink<IProgressionPage> progression = FindPage<IProgressionPage>(controller);
    if (!progression)
        return;
    UIController::HidePage(static_cast<UIPage*>(this));
    UIController::ShowPage(progression.Page());
}

} // namespace Kestova
