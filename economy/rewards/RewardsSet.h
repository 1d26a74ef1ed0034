#pragma once
// An authored group of rewards granted together, shared by every holder that offers it.
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/IRewardPreview.h"
#include "platform/core/Event.h"

namespace Kestova {

class Reward;

class RewardsSet {
public:
    // Authored.
    std::vector<std::shared_ptr<Reward>> rewards; // in grant order; empty entries are skipped
    std::string notes;                            // for authors only

    // Fired after every reward of the set has been granted.
    Platform::Event<> RewardReceived;

    const std::vector<std::shared_ptr<Reward>>& Rewards() const { return rewards; }
    void ApplyReward();
    // Every reward's previews, in list order.
    RewardPreviewList GetPreviews() const;
};

} // namespace Kestova
