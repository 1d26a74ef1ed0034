#pragma once
// Presents one reward inside a holder (icons, amounts) and reacts when it is granted. Views are
// authored records owned by their holder; the holder binds each to the reward of the type it
// presents.
#include <memory>

namespace Kestova {

class IRewardHolder;
class Reward;

class RewardView {
public:
    virtual ~RewardView() = default;

    // Stores both, then OnInitialized.
    void Init(std::shared_ptr<Reward> reward, IRewardHolder* holder);
    // Asks the holder to re-check whether its offer should be hidden.
    void MarkAsDirty();

    const std::shared_ptr<Kestova::Reward>& GetReward() const { return reward; }
    IRewardHolder* Holder() const { return holder; }

    virtual void OnInitialized() = 0;
    // The reward has been granted (after the popup, when there was one).
    virtual void OnPurchased() {}
    // The holder is going away.
    virtual void OnDestroy() {}
    // Authoring tools: fill the view's fields from a reward of the type it presents.
    virtual void Populate(const Kestova::Reward& reward);

protected:
    std::shared_ptr<Kestova::Reward> reward;
    IRewardHolder* holder = nullptr;
};

} // namespace Kestova
