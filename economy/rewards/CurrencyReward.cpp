/*
 * Adds a reward's amounts to the wallet and describes them for display; all three methods walk the
 * same currencies list in its authored order.
 */
#include "economy/rewards/CurrencyReward.h"

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"
#include "economy/rewards/CurrencyRewardPreviewSettings.h"

namespace Kestova {

void CurrencyReward::ApplyReward()
{
    for (const CurrencyAmount& entry : currencies)
        CurrencyController::Add(entry.currencyType, entry.amount, "");
}

// Entries of one type are not summed: with Coins 100 followed by Coins 50 this returns 100,
// although ApplyReward adds both.
std::int32_t CurrencyReward::GetAmount(CurrencyType type) const
{
    for (const CurrencyAmount& entry : currencies)
        if (entry.currencyType == type)
            return entry.amount;
    return 0;
}

RewardPreviewList CurrencyReward::GetRewardPreviews() const
{
    RewardPreviewList previews;
    previews.reserve(currencies.size());
    for (const CurrencyAmount& entry : currencies) {
        // Without a wallet the controller has already said so; the entry has nothing to show.
        const Currency* currency = CurrencyController::GetCurrency(entry.currencyType);
        if (!currency)
            continue;
        // The currency's own preview settings come first; without them the plain icon and
        // formatted amount are used, under the same sorting order.
        if (const CurrencyRewardPreviewSettings* settings = currency->PreviewSettings())
            previews.push_back(settings->GetPreview(entry));
        else
            previews.push_back(std::make_shared<RewardPreview>(currency->Icon(), CurrencyHelper::Format(entry.amount),
                                                               CurrencyRewardPreviewSettings::DEFAULT_SORING_ORDER));
    }
    return previews;
}

} // namespace Kestova
