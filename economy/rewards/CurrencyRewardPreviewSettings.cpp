/*
 * Chooses the picture and amount text that preview a reward in one currency; Init must run first,
 * as it sets the sprite used when there are no overrides.
 */
#include "economy/rewards/CurrencyRewardPreviewSettings.h"

#include "economy/Currency.h"
#include "economy/CurrencyHelper.h"

namespace Kestova {

void CurrencyRewardPreviewSettings::Init(Currency& owner)
{
    currency = &owner;
    defaultPreviewSprite = previewSprite ? previewSprite : owner.Icon();
}

const Platform::Sprite& CurrencyRewardPreviewSettings::GetOverrideSprite(std::int32_t amount) const
{
    if (overrides.empty())
        return defaultPreviewSprite;
    // With limits 100 and 500, an amount of 99 gets the first picture, 100 the second, and 500 or
    // more the last.
    for (const Override& o : overrides)
        if (o.maxAmount > amount)
            return o.sprite;
    return overrides.back().sprite;
}

std::shared_ptr<const IRewardPreview> CurrencyRewardPreviewSettings::GetPreview(const CurrencyAmount& entry) const
{
    return std::make_shared<RewardPreview>(GetOverrideSprite(entry.amount), CurrencyHelper::Format(entry.amount),
                                           DEFAULT_SORING_ORDER);
}

} // namespace Kestova
