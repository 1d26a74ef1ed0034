#include "game/player/VehicleEfficiency.h"

#include <cmath>

#include "game/flow/ProgressionController.h"

namespace Kestova {

float SafeVehicleEfficiencyMultiplier()
{
    const float m = ProgressionController::VehicleEfficiencyMultiplier();
    return m > 0.0f && std::isfinite(m) ? m : 1.0f;
}

} // namespace Kestova
