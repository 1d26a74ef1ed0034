/*
 * Fills the icons and amount texts of a currency reward and, on purchase, starts the icon cloud if
 * it is enabled. Populate makes the display records from a reward, and OnInitialized later writes
 * the reward's icons and amounts through the references those records hold.
 */
#include "economy/rewards/CurrencyRewardView.h"

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"
#include "economy/cloud/CurrencyCloud.h"
#include "economy/rewards/CurrencyReward.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"

namespace Kestova {

namespace {
std::string ReplaceAll(std::string text, std::string_view pattern, std::string_view value)
{
    // The search resumes after the inserted value, so a value that contains the pattern is not
    // expanded again. The pattern must not be empty.
    for (auto pos = text.find(pattern); pos != std::string::npos; pos = text.find(pattern, pos + value.size()))
        text.replace(pos, pattern.size(), value);
    return text;
}
} // namespace

std::string CurrencyRewardView::AmountText(const CurrencyDisplay& display, std::int32_t amount)
{
    std::string number = display.formatTheNumber ? CurrencyHelper::Format(amount) : std::to_string(amount);
    if (display.textFormating.empty())
        return number;
    // With the default "x{0}" and plain digits, 1500 becomes "x1500".
    return ReplaceAll(display.textFormating, "{0}", number);
}

void CurrencyRewardView::OnInitialized()
{
    if (!reward)
        return;
    // A reward of another type gives null here, and its amounts are then shown as 0.
    const auto* currencyReward = dynamic_cast<const CurrencyReward*>(reward.get());
    for (const CurrencyDisplay& display : currencies) {
        if (Platform::Image* image = display.currencyImage.Get())
            if (const Currency* currency = CurrencyController::GetCurrency(display.currencyType))
                image->SetSprite(currency->Icon());
        if (Platform::Text* text = display.amountText.Get())
            text->SetText(AmountText(display, currencyReward ? currencyReward->GetAmount(display.currencyType) : 0));
    }
}

void CurrencyRewardView::OnPurchased()
{
    if (!spawnCurrencyCloud)
        return;
    // The kind is looked up by the currency type's name, so it must be registered under that name.
    // No callback is passed, as nothing here waits for the icons to land.
    CurrencyCloud::SpawnCurrency(CurrencyTypeName(currencyCloudType), currencyCloudSpawnPoint.Get(),
                                 currencyCloudTargetPoint.Get(), cloudElementsAmount, "", CurrencyCloud::Timing::Default);
}

void CurrencyRewardView::Populate(const Kestova::Reward& source)
{
    const auto* currencyReward = dynamic_cast<const CurrencyReward*>(&source);
    if (!currencyReward) {
        LogManager::LogWarning("[CurrencyRewardView] Populate() needs a CurrencyReward. View fields are left as they are.");
        return;
    }
    // The old records go together with their image and text references; the new ones start without
    // any, and OnInitialized skips what is not set.
    currencies.clear();
    for (const CurrencyAmount& entry : currencyReward->currencies) {
        CurrencyDisplay display;
        display.currencyType = entry.currencyType;
        currencies.push_back(std::move(display));
    }
}

} // namespace Kestova
