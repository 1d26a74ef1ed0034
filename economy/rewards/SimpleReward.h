#pragma once
// A record wrapping one reward, for places that grant a single reward without a view.
#include <memory>

#include "economy/rewards/IRewardPreview.h"

namespace Kestova {

class Reward;

class SimpleReward {
public:
    // Authored.
    std::shared_ptr<Reward> reward;

    void ApplyReward();
    // The reward's first preview, or nullptr.
    std::shared_ptr<const IRewardPreview> GetPreview() const;
};

} // namespace Kestova
