/*
 * Creates the simple plane's behaviour; the efficiency multiplier speeds up pitching but leaves
 * the pitch limit unchanged.
 */
#include "game/player/PlaneVehicleData.h"

#include "game/player/PlaneMovementBehavior.h"
#include "game/player/VehicleEfficiency.h"

namespace Kestova {

std::unique_ptr<MovementBehavior> PlaneVehicleData::CreateBehavior() const
{
    return std::make_unique<PlaneMovementBehavior>(pitchSpeed * SafeVehicleEfficiencyMultiplier(), maxPitchAngle, invertPitch);
}

} // namespace Kestova
