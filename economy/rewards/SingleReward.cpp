/*
 * Pairs a reward with a view and does the holder's work itself: Init binds the two, and
 * ApplyReward grants and notifies in one call, with no popup in between.
 */
#include "economy/rewards/SingleReward.h"

#include <typeindex>

#include "economy/rewards/Reward.h"
#include "economy/rewards/RewardView.h"
#include "startup/LogManager.h"
#include "ui/UIPage.h"

namespace Kestova {

// Defined here, where RewardView is a complete type, because unique_ptr needs that to delete the
// view.
SingleReward::SingleReward() = default;
SingleReward::~SingleReward() = default;

void SingleReward::Init()
{
    if (reward && rewardView)
        rewardView->Init(reward, this);
}

void SingleReward::ApplyReward()
{
    if (!reward) {
        LogManager::LogWarning("[SingleReward] reward is null. Nothing to grant.");
        return;
    }
    reward->ApplyReward();
    if (rewardView)
        rewardView->OnPurchased();
    else
        LogManager::LogWarning("[SingleReward] rewardView is null for reward '" +
                               PageTypeName(std::type_index(typeid(*reward))) + "'. Assign a view in the Inspector.");
}

} // namespace Kestova
