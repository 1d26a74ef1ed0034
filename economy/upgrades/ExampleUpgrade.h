#pragma once
// The smallest upgrade of the pattern: one value per stage. The game does not use it.
#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

struct ExampleUpgradeStage : BaseUpgradeStage {
    float value = 0.0f;
};

class ExampleUpgrade : public Upgrade<ExampleUpgradeStage> {
public:
    void Init() override {}
};

} // namespace Kestova::Upgrades
