#pragma once
// Something the player can be given: granted with ApplyReward, shown as preview items in the
// rewards popup, and able to ask for its offer to be hidden (a one-time item already owned).
// Authored records, built by content code and held by reward sets.
#include "economy/rewards/IRewardPreview.h"

namespace Kestova {

class Reward {
public:
    virtual ~Reward() = default;

    virtual void ApplyReward() = 0;
    // Nothing to show by default.
    virtual RewardPreviewList GetRewardPreviews() const { return {}; }
    // True: the offer presenting this reward should be hidden.
    virtual bool CheckDisableState() const { return false; }
};

} // namespace Kestova
