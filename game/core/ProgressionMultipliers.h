#pragma once
// The multipliers as launchers and vehicles read them: from the source the flow registers when
// the game controller wakes, asked afresh at every call (a modifier may run out between two
// launches). Without a source, as in a program without the flow, both are 1.
#include "game/core/IProgressionMultipliers.h"

namespace Kestova {

class ProgressionMultipliers {
public:
    // The source must outlive its registration; nullptr takes it away.
    static void SetSource(const IProgressionMultipliers* value) { source = value; }
    static const IProgressionMultipliers* Source() { return source; }
    static float LauncherPower() { return source ? source->LauncherPowerMultiplier() : 1.0f; }
    static float VehicleEfficiency() { return source ? source->VehicleEfficiencyMultiplier() : 1.0f; }

private:
    static inline const IProgressionMultipliers* source = nullptr;
};

} // namespace Kestova
