/*
 * Converts upgrade types to names and back, with one switch as the source of both directions.
 */
#include "economy/upgrades/UpgradeType.h"

namespace Kestova::Upgrades {

std::string UpgradeTypeName(UpgradeType type)
{
    switch (type) {
    case UpgradeType::None: return "None";
    case UpgradeType::LauncherPower: return "LauncherPower";
    case UpgradeType::VehicleEfficiency: return "VehicleEfficiency";
    case UpgradeType::IncomeMultiplier: return "IncomeMultiplier";
    }
    // Reached by a number outside the enumerators: a stored 7 prints as "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<UpgradeType> ParseUpgradeType(std::string_view name)
{
    // Compares with the printed names, so a new type must join both this list and the switch.
    for (UpgradeType t : {UpgradeType::None, UpgradeType::LauncherPower, UpgradeType::VehicleEfficiency,
                          UpgradeType::IncomeMultiplier})
        if (name == UpgradeTypeName(t))
            return t;
    return std::nullopt;
}

} // namespace Kestova::Upgrades
