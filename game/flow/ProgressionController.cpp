/*
 * Hands a level character's upgrades to the upgrades controller and turns the loaded upgrades into
 * plain factors. The getters keep nothing themselves: each asks the controller for its upgrade by
 * type, so LoadLevel has to run before they can reflect a level's upgrades.
 */
#include "game/flow/ProgressionController.h"

#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "game/flow/Character.h"
#include "game/flow/Level.h"

namespace Kestova {

void ProgressionController::LoadLevel(const Level& level)
{
    // A level without a character still makes the call, with an empty list.
    if (level.character)
        Upgrades::UpgradesController::LoadUpgrades(level.character->Upgrades());
    else
        Upgrades::UpgradesController::LoadUpgrades({});
}

// The pre-run modifier bonus joins these sums once modifiers exist.
float ProgressionController::LauncherPowerMultiplier()
{
    auto* upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::LauncherPowerUpgrade>(UpgradeType::LauncherPower);
    // 1.0 is the neutral factor, so a missing upgrade leaves a product unchanged.
    return upgrade ? upgrade->PowerMultiplier() : 1.0f;
}

float ProgressionController::VehicleEfficiencyMultiplier()
{
    auto* upgrade =
        Upgrades::UpgradesController::GetUpgrade<Upgrades::VehicleEfficiencyUpgrade>(UpgradeType::VehicleEfficiency);
    return upgrade ? upgrade->EfficiencyMultiplier() : 1.0f;
}

float ProgressionController::IncomeMultiplier()
{
    auto* upgrade =
        Upgrades::UpgradesController::GetUpgrade<Upgrades::IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier);
    return upgrade ? upgrade->IncomeBonusMultiplier() : 1.0f;
}

} // namespace Kestova
