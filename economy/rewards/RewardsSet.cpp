/*
 * Grants the rewards in list order and announces the grant once at the end, and joins their
 * previews into one list.
 */
#include "economy/rewards/RewardsSet.h"

#include "economy/rewards/Reward.h"

namespace Kestova {

void RewardsSet::ApplyReward()
{
    for (const auto& reward : rewards)
        if (reward)
            reward->ApplyReward();
    RewardReceived.Invoke();
}

RewardPreviewList RewardsSet::GetPreviews() const
{
    RewardPreviewList previews;
    for (const auto& reward : rewards) {
        if (!reward)
            continue;
        RewardPreviewList own = reward->GetRewardPreviews();
        // own is a local list, so its shared pointers can be moved out instead of copied.
        previews.insert(previews.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    return previews;
}

} // namespace Kestova
