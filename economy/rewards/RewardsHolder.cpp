/*
 * Connects a reward set to the views that present it, and hides the offer when a reward asks for
 * that. InitializeComponents pairs rewards with views by runtime type and subscribes to the set.
 * When the set reports a grant, the popup may be shown first; then subscribers and views are told.
 */
#include "economy/rewards/RewardsHolder.h"

#include "economy/rewards/Reward.h"
#include "economy/rewards/RewardView.h"
#include "economy/rewards/RewardsMap.h"
#include "economy/rewards/RewardsPopup.h"
#include "economy/rewards/RewardsSet.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "ui/UIPage.h"

namespace Kestova {

void RewardsHolder::InitializeComponents()
{
    if (isInitialized)
        return;
    if (!rewardSet) {
        Platform::Debug::LogError("Rewards Set isn't linked!");
        return;
    }

    viewsLookup.clear();
    // Keyed by the view's dynamic type: of two views of the same class, the later one in the list
    // takes the entry and is the one initialised.
    for (const auto& view : rewardsView)
        if (view)
            viewsLookup.insert_or_assign(std::type_index(typeid(*view)), view.get());

    for (const auto& reward : rewardSet->Rewards()) {
        if (!reward)
            continue;
        // Reward types without a registered view are skipped, so a set may hold rewards this
        // holder doesn't show.
        const auto viewType = RewardsMap::GetView(std::type_index(typeid(*reward)));
        if (!viewType)
            continue;
        if (RewardView* view = GetView(*viewType))
            view->Init(reward, this);
    }

    isInitialized = true;
    CheckDisableState();
    rewardSet->RewardReceived.Add(this, &RewardsHolder::OnRewardSetReceived); // ends with this holder
}

bool RewardsHolder::CheckDisableState()
{
    // Cleared before the scan, so a mark made while it runs is kept for the next Update.
    isDirty = false;
    if (!rewardSet)
        return false;
    for (const auto& reward : rewardSet->Rewards()) {
        if (reward && reward->CheckDisableState()) {
            gameObject().SetActive(false);
            return true;
        }
    }
    return false;
}

RewardView* RewardsHolder::GetView(std::type_index viewType) const
{
    auto it = viewsLookup.find(viewType);
    return it != viewsLookup.end() ? it->second : nullptr;
}

void RewardsHolder::Init(UIPage& page) { isPageActive = page.IsPageDisplayed(); }

void RewardsHolder::OnPageStateChanged(bool state)
{
    isPageActive = state;
    if (state)
        CheckDisableState();
}

void RewardsHolder::Update()
{
    // A mark made while the page is hidden waits; showing the page runs the check through
    // OnPageStateChanged.
    if (isInitialized && isPageActive && isDirty)
        CheckDisableState();
}

void RewardsHolder::OnDestroy()
{
    for (const auto& view : rewardsView)
        if (view)
            view->OnDestroy();
}

void RewardsHolder::OnRewardSetReceived()
{
    if (!isInitialized)
        return;
    if (showPopup) {
        // The popup may close after this holder has gone.
        Platform::Ref<RewardsHolder> self(this);
        auto onClosed = [self] {
            if (RewardsHolder* holder = self.Get())
                holder->NotifyRewardReceived();
        };
        // True means the popup will call onClosed later, so returning here avoids notifying twice.
        // On false the notification follows at once.
        if (RewardsPopup::Display(rewardSet->GetPreviews(), onClosed))
            return;
    }
    NotifyRewardReceived();
}

void RewardsHolder::NotifyRewardReceived()
{
    rewardReceived.Invoke();
    for (const auto& view : rewardsView)
        if (view)
            view->OnPurchased();
}

} // namespace Kestova
