/*
 * Sells upgrade stages and keeps the slot's display in step with the upgrade and the wallet. Init
 * looks up the upgrade, wires the button and subscribes to currency changes; from then on Redraw
 * rebuilds the display from current state whenever something relevant changes. A click takes
 * payment first, then raises the stage, saves, announces the purchase and plays the visuals. The
 * display and the purchase both ask IsGemPriceActive which price applies, so the two must keep
 * sharing that rule.
 */
#include "ui/pages/UpgradeSlot.h"

#include <algorithm>
#include <string>

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/upgrades/BaseUpgrade.h"
#include "economy/upgrades/BaseUpgradeStage.h"
#include "economy/upgrades/IUpgradeVisualTarget.h"
#include "economy/upgrades/UpgradeGemPriceController.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/launch/Launcher.h"
#include "game/player/PlayerController.h"
#include "persistence/SaveController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/pages/UpgradeVisualSequence.h"

namespace Kestova {

using Platform::Ref;
using Platform::TweenCase;
using Platform::TweenService;
using Platform::Vector3;

namespace {

// Accepts null, so optional references can be passed without a check.
void SetShown(Platform::Component* component, bool shown)
{
    if (component)
        component->gameObject().SetActive(shown);
}

} // namespace

// Repeats the unsubscribe for a slot whose OnDestroy did not run; after a normal OnDestroy the
// subscribed flag is already false and nothing happens.
UpgradeSlot::~UpgradeSlot()
{
    Unsubscribe();
}

void UpgradeSlot::OnDestroy()
{
    Unsubscribe();
    panelTween.Kill();
    badgeTween.Kill();
}

Platform::Event<const UpgradePurchase&>& UpgradeSlot::OnPurchased()
{
    // Created on first use and shared by all slots, so a listener subscribes once and tells the
    // slots apart by upgradeId.
    static Platform::Event<const UpgradePurchase&> event;
    return event;
}

// May run again: the upgrade is looked up afresh, while the two flags keep the handlers single. If
// the wallet was not initialized the first time, a later Init still makes the subscription.
void UpgradeSlot::Init(UIPage&)
{
    upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseUpgrade>(upgradeType);
    // A second Init must not hook the button again: one click would buy twice.
    if (!buttonWired && buyButton) {
        buyButton->onClick.Add(this, &UpgradeSlot::OnBuyClicked);
        buttonWired = true;
    }
    if (upgrade && titleText)
        titleText->SetText(upgrade->Title());
    if (!subscribed && CurrencyController::IsInitialized()) {
        CurrencyController::SubscribeGlobalCallback(this, &UpgradeSlot::OnCurrencyChanged);
        subscribed = true;
    }
    Redraw();
}

void UpgradeSlot::OnPageStateChanged(bool state)
{
    if (state)
        Redraw();
}

void UpgradeSlot::Unsubscribe()
{
    // The wallet may already be gone at teardown; its currencies then hold no handlers of ours.
    if (subscribed && CurrencyController::IsInitialized())
        CurrencyController::UnsubscribeGlobalCallback(this, &UpgradeSlot::OnCurrencyChanged);
    subscribed = false;
}

// Reacts to whichever currency changed, because coins decide between the regular and the gem price
// and gems decide whether the gem price can be paid.
void UpgradeSlot::OnCurrencyChanged(Currency&, std::int32_t)
{
    if (upgrade)
        Redraw();
}

void UpgradeSlot::ResetGemOffer()
{
    isGemOfferActive = false;
    if (upgrade)
        Redraw();
}

// With the offer on and a price of 100, a wallet holding 80 gets the gem price, while one holding
// 120 keeps the regular price.
bool UpgradeSlot::IsGemPriceActive(const Upgrades::BaseUpgradeStage& stage) const
{
    return isGemOfferActive && !CurrencyController::HasAmount(stage.currencyType, stage.price);
}

void UpgradeSlot::Redraw()
{
    if (!upgrade)
        return;
    const int level = upgrade->UpgradeLevel();
    if (const Upgrades::BaseUpgradeStage* current = upgrade->CurrentStage(); current && previewImage)
        previewImage->SetSprite(current->previewSprite);
    // Levels count from 0 inside and from 1 on screen, so level 0 reads "1".
    if (levelText)
        levelText->SetText(std::to_string(static_cast<long long>(upgrade->UpgradeLevel()) + 1));
    if (valueText)
        valueText->SetText(upgrade->GetValueText());

    const bool maxed = upgrade->IsMaxedOut();
    // The check also keeps pips above zero for the modulo below.
    if (!stageImages.empty()) {
        const int pips = static_cast<int>(stageImages.size());
        const int purchasable = std::max(0, upgrade->UpgradesCount() - 1);
        const int visible = std::min(pips, purchasable);
        // A row too short for the whole upgrade starts over when it fills. With 5 pips and 11
        // stages, 10 can be bought, so level 7 lights 7 % 5 = 2 pips and level 5 lights none. With
        // 4 stages, 3 pips are visible and level 2 lights 2. The maxed case comes first, otherwise
        // level 10 would show an empty row.
        const int filled = maxed ? visible : (pips < purchasable ? level % pips : level);
        for (int i = 0; i < pips; ++i) {
            Platform::Image* pip = stageImages[static_cast<std::size_t>(i)].Get();
            if (!pip)
                continue;
            SetShown(pip, i < visible);
            pip->SetColor(i < filled ? stageActiveColor : stageInactiveColor);
        }
    }

    // The two texts take turns; without a maxText, the cost text itself says "MAX" below.
    if (maxText) {
        SetShown(maxText.Get(), maxed);
        SetShown(costText.Get(), !maxed);
    }

    const Upgrades::BaseUpgradeStage* next = maxed ? nullptr : upgrade->NextStage();
    // Nothing left to buy: the button goes dead and the price code, which needs a stage, is
    // skipped.
    if (!next) {
        if (!maxText && costText)
            costText->SetText("MAX");
        if (buyButton)
            buyButton->SetInteractable(false);
        SetShown(costIcon.Get(), false);
        return;
    }

    CurrencyType currency = next->currencyType;
    std::int32_t price = next->price;
    // Swaps currency and price together, so the text, the button state and the icon below all
    // describe the same offer.
    if (IsGemPriceActive(*next)) {
        currency = CurrencyType::Gems;
        price = Upgrades::UpgradeGemPriceController::CurrentCost();
    }
    if (costText)
        costText->SetText(std::to_string(price));
    if (buyButton)
        buyButton->SetInteractable(CurrencyController::HasAmount(currency, price));
    if (costIcon) {
        // Shown again explicitly, since an earlier redraw without a next stage may have hidden it.
        SetShown(costIcon.Get(), true);
        if (Currency* wallet = CurrencyController::GetCurrency(currency))
            costIcon->SetSprite(wallet->Icon());
    }
}

// Tries to buy the next stage. Each early return comes before the upgrade is touched, so a refused
// payment leaves the level as it was.
void UpgradeSlot::OnBuyClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    if (!upgrade || upgrade->IsMaxedOut())
        return;
    const Upgrades::BaseUpgradeStage* next = upgrade->NextStage();
    if (!next)
        return;

    // Filled in before the upgrade moves, because afterwards NextStage no longer describes what
    // was paid for. The level stays 0 until the new one is known.
    UpgradePurchase purchase{upgrade->UpgradeId(), 0, next->currencyType, next->price, false};
    if (IsGemPriceActive(*next)) {
        purchase.currency = CurrencyType::Gems;
        purchase.price = Upgrades::UpgradeGemPriceController::CurrentCost();
        purchase.gemOffer = true;
        if (!Upgrades::UpgradeGemPriceController::TryPurchase())
            return;
    } else {
        // Checked again at the click instead of relying on the button state from the last redraw.
        if (!CurrencyController::HasAmount(next->currencyType, next->price))
            return;
        CurrencyController::Substract(next->currencyType, next->price);
    }

    upgrade->UpgradeStage();
    // From the first purchase on, a stage the wallet cannot cover is offered for gems, until
    // ResetGemOffer.
    isGemOfferActive = true;
    SaveController::MarkAsSaveIsRequired();
    SaveController::Save(false, true);
    Platform::SoundService::PlaySound("upgrade_complete");
    PlayPurchasePunch();
    // Read after UpgradeStage, so listeners get the level just reached, and get it after the save
    // call.
    purchase.newLevel = upgrade->UpgradeLevel();
    OnPurchased().Invoke(purchase);

    // The upgrade has already moved, so the current stage is the one just bought. The cast yields
    // null for a missing stage as well as for one without visuals.
    const Upgrades::BaseUpgradeStage* bought = upgrade->CurrentStage();
    const auto* visual = dynamic_cast<const Upgrades::IVisualUpgradeStage*>(bought);
    if (visual) {
        if (IUpgradeVisualTarget* target = GetVisualTarget()) {
            // With a prefab, this redraw waits for the sequence's callback, hence the return.
            // Without one, the target gets a small bounce and the slot redraws at once.
            if (visual->VisualPrefab()) {
                Ref<UpgradeSlot> self(this);
                UpgradeVisualSequence::Play(target, visual->VisualPrefab(), [self] {
                    if (UpgradeSlot* slot = self.Get())
                        slot->Redraw();
                });
                return;
            }
            UpgradeVisualSequence::PlayMinorBounce(target);
        }
    }
    Redraw();
}

// Starts a fresh punch and returns its handle, which the caller must store to be able to cancel it
// next time. A null target still cancels the old punch and gives back an empty case.
TweenCase UpgradeSlot::Punch(TweenCase activeTween, Platform::Transform* target, float scale)
{
    activeTween.Kill();
    if (!target)
        return {};
    // A cancelled punch can leave the target at an in-between size, and quick repeated purchases
    // would otherwise start from there.
    target->SetLocalScale(Vector3(1.0f));
    Ref<Platform::Transform> ref(target);
    // Both legs in one case, so the returned handle cancels the whole punch.
    const float total = PunchInDuration + PunchOutDuration;
    // Linear from 0 to 0.38 over 0.38 s, so the tweened value is the elapsed time in seconds;
    // another ease would distort both legs.
    return TweenService::DoFloat(0.0f, total, total,
                                 [ref, scale](float time) {
                                     Platform::Transform* t = ref.Get();
                                     if (!t)
                                         return;
                                     // For a scale of 1.35 the first leg climbs from 1 to 1.35 in
                                     // 0.08 s, and the second starts at exactly 1.35 and returns
                                     // to 1 over 0.3 s. OutBack overshoots, so the size dips
                                     // slightly below 1 before settling.
                                     const float s = time < PunchInDuration
                                         ? 1.0f + (scale - 1.0f) * Platform::Evaluate(Platform::Ease::OutCubic, time / PunchInDuration)
                                         : scale + (1.0f - scale) * Platform::Evaluate(Platform::Ease::OutBack,
                                                                                       (time - PunchInDuration) / PunchOutDuration);
                                     t->SetLocalScale(Vector3(s));
                                 })
        .SetEase(Platform::Ease::Linear)
        .SetUnscaledTime(true)
        .LinkTo([ref] { return static_cast<bool>(ref); });
}

void UpgradeSlot::PlayPurchasePunch()
{
    panelTween = Punch(panelTween, &transform(), PanelPunchScale);
    if (levelText) {
        // The badge is what the level number sits on; a number placed on the slot itself is its own badge.
        Platform::Transform* badge = levelText->transform().parent();
        // Falling back to the text also keeps the two punches off the same transform, where they
        // would overwrite each other's scale.
        if (!badge || badge == &transform())
            badge = &levelText->transform();
        badgeTween = Punch(badgeTween, badge, BadgePunchScale);
    }
}

// The character flag wins over the launcher flag, and visualTarget counts only when both are off.
// The result can be null, which OnBuyClicked checks for.
IUpgradeVisualTarget* UpgradeSlot::GetVisualTarget() const
{
    if (targetCharacter)
        return PlayerController::Instance();
    if (targetLauncher)
        return Launcher::Instance();
    return visualTarget;
}

} // namespace Kestova
