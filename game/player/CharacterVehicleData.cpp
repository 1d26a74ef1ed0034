/*
 * Builds the sled's movement behaviour from its feel settings, its crash speed and a relief share.
 */
#include "game/player/CharacterVehicleData.h"

#include "game/player/CharacterMovementBehavior.h"
#include "game/player/VehicleEfficiency.h"
#include "platform/math/Mathf.h"

namespace Kestova {

std::unique_ptr<MovementBehavior> CharacterVehicleData::CreateBehavior() const
{
    // A multiplier of 4 gives 0.75; below 1 the difference is negative and clamps to 0.
    const float relief = Platform::Mathf::Clamp01(1.0f - 1.0f / SafeVehicleEfficiencyMultiplier());
    return std::make_unique<CharacterMovementBehavior>(feel, crashImpactSpeed, relief);
}

} // namespace Kestova
