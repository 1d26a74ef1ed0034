/*
 * Forwards grants and preview requests to the wrapped reward; an empty record grants nothing and
 * has no preview.
 */
#include "economy/rewards/SimpleReward.h"

#include "economy/rewards/Reward.h"

namespace Kestova {

void SimpleReward::ApplyReward()
{
    if (reward)
        reward->ApplyReward();
}

std::shared_ptr<const IRewardPreview> SimpleReward::GetPreview() const
{
    if (!reward)
        return nullptr;
    RewardPreviewList previews = reward->GetRewardPreviews();
    return previews.empty() ? nullptr : previews.front();
}

} // namespace Kestova
