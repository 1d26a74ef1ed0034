#pragma once
// Base of the components that offer one reward set inside a page: it binds its views to the
// set's rewards, shows the preview popup when the set is granted, then tells its listeners and
// views, and hides its object once a reward asks for it. Subclasses decide how the set is
// obtained (bought, claimed) and call InitializeComponents when they start.
//
// Hidden state is re-checked when the page is switched on, and every frame while the holder is
// initialised, its page is shown and a view has marked it dirty.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "economy/rewards/IRewardHolder.h"
#include "economy/rewards/RewardView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "ui/IUIPageElement.h"

namespace Kestova {

class RewardsSet;

class RewardsHolder : public Platform::Behaviour, public IUIPageElement, public IRewardHolder {
public:
    // Authored.
    std::shared_ptr<RewardsSet> rewardSet;
    std::vector<std::unique_ptr<RewardView>> rewardsView; // one per view type; a later one wins
    Platform::Event<> rewardReceived;                     // fired on every grant
    bool showPopup = true;

    Platform::Event<>& RewardReceived() { return rewardReceived; }
    bool IsInitialized() const { return isInitialized; }
    bool IsPageActive() const { return isPageActive; }

    // Hides the object at the first reward that asks for it; true when one did. Clears the dirty mark.
    bool CheckDisableState();
    // The holder's view of exactly that type, or nullptr.
    RewardView* GetView(std::type_index viewType) const;
    template <class T> T* GetView() const { return static_cast<T*>(GetView(std::type_index(typeid(T)))); }

    bool IsDirty() const override { return isDirty; }
    void MarkAsDirty() override { isDirty = true; }

    void Init(UIPage& page) override;
    void OnPageStateChanged(bool state) override;

    void Update() override;
    void OnDestroy() override;

protected:
    RewardsHolder() = default;

    // Once; later calls do nothing. Without a set it reports the missing link and stays inert.
    void InitializeComponents();

private:
    void OnRewardSetReceived();
    void NotifyRewardReceived();

    bool isPageActive = false;
    bool isInitialized = false;
    bool isDirty = false;
    std::unordered_map<std::type_index, RewardView*> viewsLookup;
};

} // namespace Kestova
