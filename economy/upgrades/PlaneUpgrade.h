#pragma once
// The airplane's vehicle-efficiency line.
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct PlaneUpgradeStage : BaseUpgradeStage, IVisualUpgradeStage {
    float drag = 0.004f;       // 1/m, times speed²
    float stallSpeed = 6.0f;   // m/s
    float liftResponse = 2.5f; // 1/s
    float fuel = 4.0f;         // s of thrust
    Platform::Prefab visualPrefab;
    const Platform::Prefab& VisualPrefab() const override { return visualPrefab; }
};

class PlaneUpgrade : public Upgrade<PlaneUpgradeStage> {
public:
    void Init() override {}
};

} // namespace Kestova::Upgrades
