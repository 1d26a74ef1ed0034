/*
 * Keeps one table from reward type to view type and factory. Register writes it, GetView serves
 * holders that already own their views, and CreateView builds a new view and populates it. Both
 * lookups use the exact runtime type, so a class derived from a registered reward needs a binding
 * of its own.
 */
#include "economy/rewards/RewardsMap.h"

#include <unordered_map>

#include "economy/rewards/Reward.h"
#include "economy/rewards/RewardView.h"

namespace Kestova {

namespace {
struct Binding {
    std::type_index viewType;
    RewardsMap::ViewFactory factory;
};

std::unordered_map<std::type_index, Binding>& Bindings()
{
    // Built on first use, so registering works even during static initialisation of another source
    // file.
    static std::unordered_map<std::type_index, Binding> bindings;
    return bindings;
}
} // namespace

void RewardsMap::Register(std::type_index rewardType, std::type_index viewType, ViewFactory factory)
{
    Bindings().insert_or_assign(rewardType, Binding{viewType, factory});
}

std::optional<std::type_index> RewardsMap::GetView(std::type_index rewardType)
{
    const auto& bindings = Bindings();
    if (auto it = bindings.find(rewardType); it != bindings.end())
        return it->second.viewType;
    return std::nullopt;
}

std::unique_ptr<RewardView> RewardsMap::CreateView(const Reward& reward)
{
    const auto& bindings = Bindings();
    auto it = bindings.find(std::type_index(typeid(reward)));
    if (it == bindings.end() || !it->second.factory)
        return nullptr;
    std::unique_ptr<RewardView> view = it->second.factory();
    view->Populate(reward);
    return view;
}

void RewardsMap::Clear() { Bindings().clear(); }

} // namespace Kestova
