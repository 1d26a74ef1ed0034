#pragma once
// An offer that sells its reward set for a currency price through a purchase button, once
// (hidden for good after the purchase, remembered across restarts) or any number of times.
#include <string>

#include "economy/CurrencyAmount.h"
#include "economy/rewards/RewardsHolder.h"
#include "platform/core/Object.h"

namespace Kestova {

class SimpleBoolSave;
class UICurrencyButton;

class CurrencyRewardsHolder : public RewardsHolder {
public:
    static constexpr const char* SaveKeyPrefix = "CurrencyProduct_";

    // Authored.
    std::string rewardID; // unique among offers: it names the purchased flag
    Platform::Ref<UICurrencyButton> currencyButton;
    CurrencyAmount price;
    bool disableAfterPurchase = false; // a one-time offer

    // The purchased flag; nullptr before Start or without a save controller.
    SimpleBoolSave* Save() const { return save; }

    void Start() override;

private:
    void OnPurchased();

    SimpleBoolSave* save = nullptr; // owned by the save file
};

} // namespace Kestova
