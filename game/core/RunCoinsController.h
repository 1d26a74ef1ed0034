#pragma once
// Coins picked up during the current run. `amount` is credited with the run's reward;
// `creditedAmount` reached the wallet at pick-up already and is only shown.
#include <cstdint>

namespace Kestova {

class RunCoinsController {
public:
    static int32_t Amount() { return amount; }
    static int32_t DisplayAmount() { return static_cast<int32_t>(static_cast<uint32_t>(amount) + static_cast<uint32_t>(creditedAmount)); }
    static void Add(int32_t value) { amount = static_cast<int32_t>(static_cast<uint32_t>(amount) + static_cast<uint32_t>(value)); }
    static void AddCredited(int32_t value)
    {
        creditedAmount = static_cast<int32_t>(static_cast<uint32_t>(creditedAmount) + static_cast<uint32_t>(value));
    }
    static void ResetRun()
    {
        amount = 0;
        creditedAmount = 0;
    }

private:
    static inline int32_t amount = 0;
    static inline int32_t creditedAmount = 0;
};

} // namespace Kestova
