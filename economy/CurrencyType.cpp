/*
 * Converts currency types to names and back; matching is exact, so "coins" yields nullopt, as do
 * the digits printed for an unknown number.
 */
#include "economy/CurrencyType.h"

namespace Kestova {

std::string CurrencyTypeName(CurrencyType type)
{
    switch (type) {
    case CurrencyType::Coins: return "Coins";
    case CurrencyType::Gems: return "Gems";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<CurrencyType> ParseCurrencyType(std::string_view name)
{
    if (name == "Coins")
        return CurrencyType::Coins;
    if (name == "Gems")
        return CurrencyType::Gems;
    return std::nullopt;
}

} // namespace Kestova
