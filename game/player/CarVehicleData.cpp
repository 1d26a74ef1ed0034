/*
 * Builds the car's movement behaviour from the stored handling values, letting a current upgrade
 * stage replace grip, rolling resistance and drag before the multiplier scales the last two.
 */
#include "game/player/CarVehicleData.h"

#include <cmath>

#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/core/ProgressionMultipliers.h"
#include "game/player/CarMovementBehavior.h"

namespace Kestova {

std::unique_ptr<MovementBehavior> CarVehicleData::CreateBehavior() const
{
    // Local copies keep the upgrade out of the stored fields, and they stand as they are without a
    // car upgrade or a current stage.
    float stageGrip = grip;
    float stageResistance = rollingResistance;
    float stageDrag = drag;
    if (auto* upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::CarUpgrade>(UpgradeType::VehicleEfficiency)) {
        if (const Upgrades::CarUpgradeStage* stage = upgrade->GetCurrentStage()) {
            stageGrip = stage->grip;
            stageResistance = stage->rollingResistance;
            stageDrag = stage->drag;
        }
    }
    // A multiplier of 0 (or a broken one) would make the resistances infinite: it counts as 1.
    float m = ProgressionMultipliers::VehicleEfficiency();
    if (!(m > 0.0f) || !std::isfinite(m)) m = 1.0f;
    // Grip is not scaled. A multiplier of 2 turns resistance 0.4 into 0.2.
    return std::make_unique<CarMovementBehavior>(settings, stageGrip, stageResistance / m, stageDrag / m, surfaceDatabase, surfaces);
}

} // namespace Kestova
