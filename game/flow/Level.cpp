/*
 * Picks the launch set-up for a level and gathers a character's upgrades into one list, leaving
 * out empty slots.
 */
#include "game/flow/Level.h"

#include "game/flow/Character.h"
#include "game/flow/GameData.h"

namespace Kestova {

const LevelSetup* Level::Setup() const
{
    if (setupOverride)
        return setupOverride.get();
    // The default needs loaded game data, so callers must be ready for nullptr.
    return GameData::Data ? GameData::Data->DefaultLevelSetup() : nullptr;
}

std::vector<std::shared_ptr<Upgrades::BaseUpgrade>> Character::Upgrades() const
{
    std::vector<std::shared_ptr<Upgrades::BaseUpgrade>> upgrades;
    for (const auto& upgrade : {launcherPowerUpgrade, vehicleEfficiencyUpgrade, incomeMultiplierUpgrade})
        if (upgrade)
            upgrades.push_back(upgrade);
    return upgrades;
}

} // namespace Kestova
