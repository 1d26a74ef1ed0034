/*
 * Builds a new AirplaneMovementBehavior from the data's own flight values, or from the current
 * stage when the upgrade lookup finds a plane upgrade with one.
 */
#include "game/player/AirplaneVehicleData.h"

#include "economy/upgrades/PlaneUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/player/AirplaneMovementBehavior.h"
#include "game/player/VehicleEfficiency.h"

namespace Kestova {

std::unique_ptr<MovementBehavior> AirplaneVehicleData::CreateBehavior() const
{
    float stageDrag = drag, stageStall = stallSpeed, stageLift = liftResponse, stageFuel = fuel;
    if (auto* upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::PlaneUpgrade>(UpgradeType::VehicleEfficiency)) {
        if (const Upgrades::PlaneUpgradeStage* stage = upgrade->GetCurrentStage()) {
            stageDrag = stage->drag;
            stageStall = stage->stallSpeed;
            stageLift = stage->liftResponse;
            stageFuel = stage->fuel;
        }
    }
    // Efficiency works through drag alone: a multiplier of 2 turns 0.004 into 0.002, halving the
    // deceleration at a given speed.
    return std::make_unique<AirplaneMovementBehavior>(settings, stageDrag / SafeVehicleEfficiencyMultiplier(), stageStall, stageLift,
                                                      stageFuel);
}

} // namespace Kestova
