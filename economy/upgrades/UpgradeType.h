#pragma once
// The three upgrade slots of a character; also the key of the pre-run modifiers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestova::Upgrades {

enum class UpgradeType : std::int32_t { None = -1, LauncherPower = 0, VehicleEfficiency = 1, IncomeMultiplier = 2 };

// "LauncherPower" ...; an unknown number prints as the number.
std::string UpgradeTypeName(UpgradeType type);
std::optional<UpgradeType> ParseUpgradeType(std::string_view name);

} // namespace Kestova::Upgrades

namespace Kestova {
using Upgrades::UpgradeType;
}
