#pragma once
// Vehicle efficiency as a plain percentage, for vehicles without stage values of their own.
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct VehicleEfficiencyStage : BaseUpgradeStage, IVisualUpgradeStage {
    float bonusPercent = 0.0f; // %
    Platform::Prefab visualPrefab;
    const Platform::Prefab& VisualPrefab() const override { return visualPrefab; }
};

class VehicleEfficiencyUpgrade : public Upgrade<VehicleEfficiencyStage> {
public:
    void Init() override {}
    // 1 + bonusPercent / 100 of the current stage; 1 without stages.
    float EfficiencyMultiplier();
};

} // namespace Kestova::Upgrades
