#pragma once
// The vehicle and rider played in a level, with its three upgrade lines.
#include <memory>
#include <string>
#include <vector>

#include "economy/upgrades/BaseUpgrade.h"
#include "game/flow/RunCameraSettings.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

namespace Upgrades {
class LauncherPowerUpgrade;
class IncomeMultiplierUpgrade;
} // namespace Upgrades

struct Character {
    std::string title;
    Platform::Sprite icon;
    Platform::Prefab prefab; // a PlayerController
    RunCameraSettings runCamera;
    std::shared_ptr<Upgrades::BaseUpgrade> launcherPowerUpgrade;     // a LauncherPowerUpgrade
    std::shared_ptr<Upgrades::BaseUpgrade> vehicleEfficiencyUpgrade; // any upgrade of type VehicleEfficiency
    std::shared_ptr<Upgrades::BaseUpgrade> incomeMultiplierUpgrade;  // an IncomeMultiplierUpgrade

    // Launcher power, vehicle efficiency, income, in that order; missing lines are left out.
    std::vector<std::shared_ptr<Upgrades::BaseUpgrade>> Upgrades() const;
};

} // namespace Kestova
