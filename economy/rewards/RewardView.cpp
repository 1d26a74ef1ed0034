/*
 * Links a view to its reward and holder, and passes dirty marks from the view up to that holder.
 */
#include "economy/rewards/RewardView.h"

#include <typeindex>

#include "economy/rewards/IRewardHolder.h"
#include "economy/rewards/Reward.h"
#include "startup/LogManager.h"
#include "ui/UIPage.h"

namespace Kestova {

void RewardView::Init(std::shared_ptr<Kestova::Reward> value, IRewardHolder* owner)
{
    // Both fields are set before OnInitialized, so an override can already use the reward and the
    // holder.
    reward = std::move(value);
    holder = owner;
    OnInitialized();
}

void RewardView::MarkAsDirty()
{
    if (holder)
        holder->MarkAsDirty();
}

void RewardView::Populate(const Kestova::Reward&)
{
    LogManager::LogWarning("[" + PageTypeName(std::type_index(typeid(*this))) +
                           "] Populate() is not overridden. View fields will not be pre-filled by the editor.");
}

} // namespace Kestova
