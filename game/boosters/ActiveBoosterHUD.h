#pragma once
// The run HUD's row of active timed boosters: one slot per booster while it is on, reused when it
// is taken again (its fill starts over), freed when it ends. Instant boosters get no slot.
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "ui/IUIPageElement.h"

namespace Kestova {

class ActiveBoosterSlot;
class Booster;

class ActiveBoosterHUD : public Platform::Behaviour, public IUIPageElement {
public:
    // Authored; inside the page's own hierarchy.
    std::vector<ActiveBoosterSlot*> slots;

    void OnDestroy() override;
    void Init(UIPage& page) override;
    void OnPageStateChanged(bool) override {}

    // The slot showing the booster, or nullptr.
    ActiveBoosterSlot* SlotOf(const Booster& booster) const;
    int ShownCount() const { return static_cast<int>(activeSlots.size()); }

private:
    void OnBoosterActivated(Booster& booster, float duration);
    void OnBoosterDeactivated(Booster& booster);

    std::vector<std::pair<const Booster*, ActiveBoosterSlot*>> activeSlots;
    bool subscribed = false;
};

} // namespace Kestova
