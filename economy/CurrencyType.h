#pragma once
// The two currencies. The number is part of the save key ("currency:0"), the name keys the
// currency's fly-to-counter cloud and names its inline sprite.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestova {

enum class CurrencyType : std::int32_t { Coins = 0, Gems = 1 };

// "Coins", "Gems"; an unknown number prints as the number.
std::string CurrencyTypeName(CurrencyType type);
std::optional<CurrencyType> ParseCurrencyType(std::string_view name);

} // namespace Kestova
