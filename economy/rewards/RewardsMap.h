#pragma once
// Which view type presents which reward type, filled once before the first scene (see
// GeneratedRewardsMap). A holder asks for the view type of each reward and binds the view of
// that type it holds; authoring tools can also make a fresh, pre-filled view for a reward.
#include <memory>
#include <optional>
#include <typeindex>

namespace Kestova {

class Reward;
class RewardView;

class RewardsMap {
public:
    using ViewFactory = std::unique_ptr<RewardView> (*)();

    // Adds or replaces the binding. Without a factory CreateView gives nothing for the reward type.
    static void Register(std::type_index rewardType, std::type_index viewType, ViewFactory factory = nullptr);
    template <class TReward, class TView>
    static void Register()
    {
        Register(typeid(TReward), typeid(TView), [] { return std::unique_ptr<RewardView>(new TView()); });
    }

    static std::optional<std::type_index> GetView(std::type_index rewardType);
    // A new view of the type bound to the reward's type, populated from it; nullptr when the
    // type has no binding or no factory.
    static std::unique_ptr<RewardView> CreateView(const Reward& reward);

    // Tests start from an empty map.
    static void Clear();
};

} // namespace Kestova
