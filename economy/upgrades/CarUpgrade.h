#pragma once
// The car's vehicle-efficiency line: tyre grip, rolling resistance and air drag per stage.
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct CarUpgradeStage : BaseUpgradeStage, IVisualUpgradeStage {
    float grip = 0.8f;              // friction-curve stiffness scale
    float rollingResistance = 0.4f; // m/s² of deceleration
    float drag = 0.003f;            // 1/m, times speed²
    Platform::Prefab visualPrefab;
    const Platform::Prefab& VisualPrefab() const override { return visualPrefab; }
};

class CarUpgrade : public Upgrade<CarUpgradeStage> {
public:
    void Init() override {}
};

} // namespace Kestova::Upgrades
