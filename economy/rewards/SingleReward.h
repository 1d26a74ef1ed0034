#pragma once
// One reward with its one view, outside any holder: the record is the view's holder itself and
// never asks for a re-check.
#include <memory>

#include "economy/rewards/IRewardHolder.h"

namespace Kestova {

class Reward;
class RewardView;

class SingleReward : public IRewardHolder {
public:
    // Authored.
    std::shared_ptr<Reward> reward;
    std::unique_ptr<RewardView> rewardView;

    SingleReward();
    ~SingleReward() override;
    // The view keeps a pointer to this record as its holder, so the record stays where it is.
    SingleReward(const SingleReward&) = delete;
    SingleReward& operator=(const SingleReward&) = delete;

    // Binds the view to the reward when both are there.
    void Init();
    // Grants the reward, then tells the view.
    void ApplyReward();

    bool IsDirty() const override { return false; }
    void MarkAsDirty() override {}
};

} // namespace Kestova
