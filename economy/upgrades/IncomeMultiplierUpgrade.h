#pragma once
// The run reward multiplier; its shop slot shows the multiplier ("x1.5").
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct IncomeMultiplierStage : BaseUpgradeStage {
    float bonusPercent = 0.0f; // %
};

class IncomeMultiplierUpgrade : public Upgrade<IncomeMultiplierStage> {
public:
    void Init() override {}
    // 1 + bonusPercent / 100 of the current stage; 1 without stages.
    float IncomeBonusMultiplier();
    // "x" and the multiplier with at most two decimals: x1, x1.5, x1.33.
    std::string GetValueText() const override;
};

} // namespace Kestova::Upgrades
