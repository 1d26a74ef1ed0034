#pragma once
// The rolling wheel's vehicle-efficiency line.
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct WheelUpgradeStage : BaseUpgradeStage, IVisualUpgradeStage {
    float rollingResistance = 0.6f; // m/s² of deceleration
    float minStableSpeed = 4.0f;    // m/s
    Platform::Prefab visualPrefab;
    const Platform::Prefab& VisualPrefab() const override { return visualPrefab; }
};

class WheelUpgrade : public Upgrade<WheelUpgradeStage> {
public:
    void Init() override {}
};

} // namespace Kestova::Upgrades
