#pragma once
// The authored list of currencies. The controller serves them in this order; each type is meant
// to appear once.
#include <memory>
#include <vector>

#include "economy/Currency.h"

namespace Kestova {

struct CurrencyDatabase {
    std::vector<std::shared_ptr<Currency>> currencies;
    const std::vector<std::shared_ptr<Currency>>& Currencies() const { return currencies; }
};

} // namespace Kestova
