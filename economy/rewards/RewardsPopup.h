#pragma once
// The process-wide slot for the one preview popup. The popup registers itself and unregisters
// before it goes away; without one, grants simply proceed without a popup.
#include "economy/rewards/IRewardPreview.h"
#include "platform/core/Event.h"

namespace Kestova {

class IRewardsPopup;

class RewardsPopup {
public:
    // Replaces any earlier popup; nullptr clears the slot.
    static void Register(IRewardsPopup* popup);
    // Clears the slot only when it still holds this popup.
    static void Unregister(IRewardsPopup* popup);
    static IRewardsPopup* Registered();

    // False (nothing shown) for no previews or no popup; otherwise the popup's answer.
    static bool Display(const RewardPreviewList& previews, Platform::SimpleCallback closeCallback);
};

} // namespace Kestova
