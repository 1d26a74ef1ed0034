#pragma once
// Multipliers for launchers and vehicles tested below the flow, in force while the object lives.
// What the upgrades and modifiers make of them is the flow's, tested there.
#include "game/core/ProgressionMultipliers.h"

namespace Kestova::Testing {

struct FixedProgression final : IProgressionMultipliers {
    float launcherPower = 1.0f;
    float vehicleEfficiency = 1.0f;

    FixedProgression(float launcherPower_, float vehicleEfficiency_)
        : launcherPower(launcherPower_), vehicleEfficiency(vehicleEfficiency_), previous(ProgressionMultipliers::Source())
    {
        ProgressionMultipliers::SetSource(this);
    }
    ~FixedProgression() { ProgressionMultipliers::SetSource(previous); }
    FixedProgression(const FixedProgression&) = delete;
    FixedProgression& operator=(const FixedProgression&) = delete;

    float LauncherPowerMultiplier() const override { return launcherPower; }
    float VehicleEfficiencyMultiplier() const override { return vehicleEfficiency; }

private:
    const IProgressionMultipliers* previous;
};

} // namespace Kestova::Testing
