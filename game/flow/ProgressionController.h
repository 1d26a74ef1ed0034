#pragma once
// The three multipliers that upgrades and active pre-run modifiers produce, read fresh on every
// call.
#include "game/core/IProgressionMultipliers.h"

namespace Kestova {

struct Level;

class ProgressionController {
public:
    // Binds the level character's upgrades to their saved stages.
    static void LoadLevel(const Level& level);
    static float LauncherPowerMultiplier();
    static float VehicleEfficiencyMultiplier();
    static float IncomeMultiplier();
    // The first two as the launchers and vehicles read them (game/core/ProgressionMultipliers.h).
    static const IProgressionMultipliers& Multipliers();
};

} // namespace Kestova
