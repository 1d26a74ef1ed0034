/*
 * Adds each upgrade's multiplier and the matching pre-run modifier into one factor for launch
 * power, vehicle efficiency or income. LoadLevel hands the level character's upgrades to
 * UpgradesController, and the getters then look their upgrade up there by type. No result is kept
 * here, so what a getter returns depends on which level was loaded last and on the modifiers at
 * that moment.
 */
#include "game/flow/ProgressionController.h"

#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "game/boosters/PreRunModifierController.h"
#include "game/flow/Character.h"
#include "game/flow/Level.h"

namespace Kestova {

void ProgressionController::LoadLevel(const Level& level)
{
    if (level.character)
        Upgrades::UpgradesController::LoadUpgrades(level.character->Upgrades());
    else
        Upgrades::UpgradesController::LoadUpgrades({});
}

namespace {

// An active pre-run modifier adds its percentage on top of the upgrade's: 1.2 + 0.5, not 1.2 x 1.5.
float WithModifier(float base, UpgradeType type) { return base + PreRunModifierController::GetBonusPercent(type) / 100.0f; }

} // namespace

float ProgressionController::LauncherPowerMultiplier()
{
    auto* upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::LauncherPowerUpgrade>(UpgradeType::LauncherPower);
    // Without the upgrade the base is 1, so a 50 percent modifier alone gives 1.0 + 50 / 100 =
    // 1.5.
    return WithModifier(upgrade ? upgrade->PowerMultiplier() : 1.0f, UpgradeType::LauncherPower);
}

float ProgressionController::VehicleEfficiencyMultiplier()
{
    auto* upgrade =
        Upgrades::UpgradesController::GetUpgrade<Upgrades::VehicleEfficiencyUpgrade>(UpgradeType::VehicleEfficiency);
    return WithModifier(upgrade ? upgrade->EfficiencyMultiplier() : 1.0f, UpgradeType::VehicleEfficiency);
}

const IProgressionMultipliers& ProgressionController::Multipliers()
{
    struct Source final : IProgressionMultipliers {
        // The class qualifier is needed: an unqualified call would find this override itself and
        // recurse without end.
        float LauncherPowerMultiplier() const override { return ProgressionController::LauncherPowerMultiplier(); }
        float VehicleEfficiencyMultiplier() const override { return ProgressionController::VehicleEfficiencyMultiplier(); }
    };
    // Built on the first call and kept until the program exits, so callers may hold the reference;
    // having no state, it still yields current values.
    static const Source source;
    return source;
}

float ProgressionController::IncomeMultiplier()
{
    auto* upgrade =
        Upgrades::UpgradesController::GetUpgrade<Upgrades::IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier);
    return WithModifier(upgrade ? upgrade->IncomeBonusMultiplier() : 1.0f, UpgradeType::IncomeMultiplier);
}

} // namespace Kestova
