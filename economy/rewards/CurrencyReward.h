#pragma once
// The game's own reward: amounts of currencies added to the wallet.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/rewards/Reward.h"

namespace Kestova {

class CurrencyRewardView;

class CurrencyReward : public Reward {
public:
    // The view type that presents this reward (bound by GeneratedRewardsMap).
    using ViewType = CurrencyRewardView;

    // Authored.
    std::vector<CurrencyAmount> currencies; // added in this order
    std::string analyticsSource;            // carried for analytics; nothing is reported

    void ApplyReward() override;
    RewardPreviewList GetRewardPreviews() const override;
    // The first entry of that currency; 0 without one.
    std::int32_t GetAmount(CurrencyType type) const;
};

} // namespace Kestova
