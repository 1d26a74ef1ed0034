/*
 * Turns the current stage's percentage into a launch speed factor: 25 gives 1.25.
 */
#include "economy/upgrades/LauncherPowerUpgrade.h"

namespace Kestova::Upgrades {

float LauncherPowerUpgrade::PowerMultiplier()
{
    const auto* stage = GetCurrentStage();
    return stage ? 1.0f + stage->bonusPercent / 100.0f : 1.0f;
}

} // namespace Kestova::Upgrades
