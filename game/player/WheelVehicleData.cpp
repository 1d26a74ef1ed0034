/*
 * Builds the wheel's movement behaviour from the authored values; a missing upgrade or stage
 * simply leaves them standing.
 */
#include "game/player/WheelVehicleData.h"

#include "economy/upgrades/UpgradesController.h"
#include "economy/upgrades/WheelUpgrade.h"
#include "game/player/VehicleEfficiency.h"
#include "game/player/WheelMovementBehavior.h"

namespace Kestova {

std::unique_ptr<MovementBehavior> WheelVehicleData::CreateBehavior() const
{
    float stageResistance = rollingResistance, stageStable = minStableSpeed;
    if (auto* upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::WheelUpgrade>(UpgradeType::VehicleEfficiency)) {
        if (const Upgrades::WheelUpgradeStage* stage = upgrade->GetCurrentStage()) {
            stageResistance = stage->rollingResistance;
            stageStable = stage->minStableSpeed;
        }
    }
    // The multiplier divides the resistance alone: 0.6 at a multiplier of 1.5 gives 0.4 m/s^2. The
    // behaviour keeps its own copy of the settings.
    return std::make_unique<WheelMovementBehavior>(settings, stageResistance / SafeVehicleEfficiencyMultiplier(), stageStable);
}

} // namespace Kestova
