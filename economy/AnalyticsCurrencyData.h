#pragma once
// What an analytics layer would receive for a currency change. Nothing sends it yet.
#include <cstdint>
#include <map>
#include <string>

#include "economy/CurrencyType.h"

namespace Kestova {

struct AnalyticsCurrencyData {
    std::string Source;
    std::map<CurrencyType, std::int32_t> CurrenciesDelta;

    AnalyticsCurrencyData(std::string source, std::map<CurrencyType, std::int32_t> delta)
        : Source(std::move(source)), CurrenciesDelta(std::move(delta))
    {
    }
};

} // namespace Kestova
