#pragma once
// A price or a reward: an amount of one currency.
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/CurrencyType.h"

namespace Kestova {

class Currency;

struct CurrencyAmount {
    // Inline-sprite text: the currency's name, then the plain amount.
    static constexpr const char* TEXT_FORMAT = "<sprite name={0}>{1}";

    CurrencyType currencyType = CurrencyType::Coins;
    std::int32_t amount = 0;

    CurrencyAmount() = default;
    CurrencyAmount(CurrencyType type, std::int32_t value) : currencyType(type), amount(value) {}

    CurrencyType Type() const { return currencyType; }
    std::int32_t Amount() const { return amount; }
    Currency* GetCurrency() const;
    std::string FormattedPrice() const;

    bool EnoughMoneyOnBalance() const;
    void SubstractFromBalance(std::string_view sink = {}) const;
    void AddToBalance(std::string_view source = {}) const;
    std::string GetTextWithIcon() const;
};

} // namespace Kestova
