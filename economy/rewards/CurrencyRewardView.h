#pragma once
// Shows a currency reward: per currency an icon and the amount ("x250" by default), and on grant
// optionally flies a cloud of currency icons from the offer to a counter.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/CurrencyType.h"
#include "economy/rewards/RewardView.h"
#include "platform/core/Object.h"

namespace Platform {
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class CurrencyRewardView : public RewardView {
public:
    struct CurrencyDisplay {
        CurrencyType currencyType = CurrencyType::Coins;
        Platform::Ref<Platform::Image> currencyImage; // may be empty
        Platform::Ref<Platform::Text> amountText;     // may be empty
        std::string textFormating = "x{0}";           // "{0}" is the amount; empty: the number alone
        bool formatTheNumber = false;                 // short format (1.5K) instead of plain digits
    };

    // Authored.
    std::vector<CurrencyDisplay> currencies;
    bool spawnCurrencyCloud = false;
    CurrencyType currencyCloudType = CurrencyType::Coins;
    int cloudElementsAmount = 10; // flying icons
    Platform::Ref<Platform::RectTransform> currencyCloudSpawnPoint;
    Platform::Ref<Platform::RectTransform> currencyCloudTargetPoint;

    void OnInitialized() override;
    void OnPurchased() override;
    // One display record per currency entry of the reward, holding just its type.
    void Populate(const Kestova::Reward& reward) override;

    // The amount text a display record shows for an amount.
    static std::string AmountText(const CurrencyDisplay& display, std::int32_t amount);
};

} // namespace Kestova
