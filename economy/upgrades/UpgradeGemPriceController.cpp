/*
 * Charges a gem price that rises by one with each successful purchase.
 */
#include "economy/upgrades/UpgradeGemPriceController.h"

#include "economy/CurrencyController.h"

namespace Kestova::Upgrades {

bool UpgradeGemPriceController::TryPurchase()
{
    // Read before the count rises: after two purchases the charge is 3, not 4.
    const std::int32_t cost = CurrentCost();
    if (!CurrencyController::HasAmount(CurrencyType::Gems, cost))
        return false;
    ++purchasesCount;
    CurrencyController::Substract(CurrencyType::Gems, cost);
    return true;
}

} // namespace Kestova::Upgrades
