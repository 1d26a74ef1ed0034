/*
 * Passes the progression multiplier on only when it is positive and finite.
 */
#include "game/player/VehicleEfficiency.h"

#include <cmath>

#include "game/core/ProgressionMultipliers.h"

namespace Kestova {

float SafeVehicleEfficiencyMultiplier()
{
    const float m = ProgressionMultipliers::VehicleEfficiency();
    // NaN already fails the first comparison; isfinite catches infinity.
    return m > 0.0f && std::isfinite(m) ? m : 1.0f;
}

} // namespace Kestova
