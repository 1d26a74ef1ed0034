#pragma once
// Where the launcher-power and vehicle-efficiency multipliers come from. The flow owns them
// (upgrades plus active pre-run modifiers) but sits above the launchers and vehicles that read
// them, so it hands them down through this interface (ProgressionMultipliers).
namespace Kestova {

class IProgressionMultipliers {
public:
    virtual float LauncherPowerMultiplier() const = 0;
    virtual float VehicleEfficiencyMultiplier() const = 0;

protected:
    ~IProgressionMultipliers() = default;
};

} // namespace Kestova
