#pragma once
// The short number format of every amount the player sees: 999, 1K, 1.5K, 12.3K, 123K, 1.05M.
#include <array>
#include <cstdint>
#include <string>

namespace Kestova {

class CurrencyHelper {
public:
    static constexpr std::array<const char*, 6> DIGITS = {"", "K", "M", "B", "T", "Qa"};

    static std::string Format(std::int32_t value);
};

} // namespace Kestova
