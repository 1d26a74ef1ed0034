/*
 * Start prepares the reward views, reads the purchased flag and, unless a one-time offer was
 * already bought, gives the button its price and waits for Purchased. The handler then grants the
 * set and records the purchase.
 */
#include "economy/rewards/CurrencyRewardsHolder.h"

#include "economy/UICurrencyButton.h"
#include "economy/rewards/RewardsSet.h"
#include "persistence/SaveController.h"
#include "persistence/SimpleBoolSave.h"
#include "platform/core/GameObject.h"

namespace Kestova {

void CurrencyRewardsHolder::Start()
{
    InitializeComponents();
    // Without a set the button stays unhooked, so nothing can be paid for nothing.
    if (!IsInitialized())
        return;

    // A rewardID of "starter" gives the key "CurrencyProduct_starter".
    save = SaveController::GetSaveObject<SimpleBoolSave>(SaveKeyPrefix + rewardID);
    if (disableAfterPurchase && save && save->Value()) {
        gameObject().SetActive(false);
        return;
    }

    if (UICurrencyButton* button = currencyButton.Get()) {
        button->Init(price.amount, price.currencyType);
        // Ends with this holder.
        button->Purchased.Add(this, &CurrencyRewardsHolder::OnPurchased);
    }
}

void CurrencyRewardsHolder::OnPurchased()
{
    if (rewardSet)
        rewardSet->ApplyReward();
    // Repeatable offers set the flag too, but Start acts on it only when disableAfterPurchase is
    // on.
    if (save)
        save->SetValue(true);
    if (disableAfterPurchase)
        gameObject().SetActive(false);
    SaveController::MarkAsSaveIsRequired();
}

} // namespace Kestova
