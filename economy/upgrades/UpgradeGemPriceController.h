#pragma once
// The gem price of an upgrade bought when coins are short: 1 gem, then one more with every gem
// purchase of the same visit to the start screen. The count lives in memory only.
#include <cstdint>

namespace Kestova::Upgrades {

class UpgradeGemPriceController {
public:
    static std::int32_t CurrentCost() { return purchasesCount + 1; }
    // Takes CurrentCost gems when the wallet holds them; otherwise changes nothing.
    static bool TryPurchase();
    // At every run preparation.
    static void ResetPurchases() { purchasesCount = 0; }
    static std::int32_t PurchasesCount() { return purchasesCount; }

private:
    static inline std::int32_t purchasesCount = 0;
};

} // namespace Kestova::Upgrades
