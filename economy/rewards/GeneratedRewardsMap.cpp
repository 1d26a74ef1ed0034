/*
 * Fills the rewards map with one binding, CurrencyReward to its own ViewType, including a factory
 * for CreateView.
 */
#include "economy/rewards/GeneratedRewardsMap.h"

#include "economy/rewards/CurrencyReward.h"
#include "economy/rewards/CurrencyRewardView.h"
#include "economy/rewards/RewardsMap.h"

namespace Kestova {

void GeneratedRewardsMap::Register()
{
    RewardsMap::Register<CurrencyReward, CurrencyReward::ViewType>();
}

} // namespace Kestova
