/*
 * Routes preview lists to the registered popup through a single non-owning pointer.
 */
#include "economy/rewards/RewardsPopup.h"

#include "economy/rewards/IRewardsPopup.h"
#include "startup/LogManager.h"

namespace Kestova {

namespace {
IRewardsPopup* registered = nullptr;
}

void RewardsPopup::Register(IRewardsPopup* popup) { registered = popup; }

void RewardsPopup::Unregister(IRewardsPopup* popup)
{
    // If popup B replaced A, a late Unregister from A leaves B in place.
    if (registered == popup)
        registered = nullptr;
}

IRewardsPopup* RewardsPopup::Registered() { return registered; }

bool RewardsPopup::Display(const RewardPreviewList& previews, Platform::SimpleCallback closeCallback)
{
    // Tested before the slot, so a grant with nothing to show logs no warning.
    if (previews.empty())
        return false;
    if (!registered) {
        LogManager::LogWarning("[RewardsPopup] No IRewardsPopup registered. Skipping popup display.");
        return false;
    }
    return registered->Display(previews, std::move(closeCallback));
}

} // namespace Kestova
