#pragma once
#include "economy/rewards/IRewardPreview.h"
#include "platform/core/Event.h"

namespace Kestova {

// The preview popup shown when a reward set is granted (a page of the UI package).
class IRewardsPopup {
public:
    virtual ~IRewardsPopup() = default;
    // True when the popup took over; it then calls closeCallback once it has closed.
    virtual bool Display(const RewardPreviewList& previews, Platform::SimpleCallback closeCallback) = 0;
};

} // namespace Kestova
