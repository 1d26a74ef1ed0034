#pragma once
// Launch speed: each stage adds a percentage to the launcher's speed and may re-dress it.
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct LauncherPowerStage : BaseUpgradeStage, IVisualUpgradeStage {
    float bonusPercent = 0.0f; // %
    Platform::Prefab visualPrefab;
    const Platform::Prefab& VisualPrefab() const override { return visualPrefab; }
};

class LauncherPowerUpgrade : public Upgrade<LauncherPowerStage> {
public:
    void Init() override {}
    // 1 + bonusPercent / 100 of the current stage; 1 without stages.
    float PowerMultiplier();
};

} // namespace Kestova::Upgrades
