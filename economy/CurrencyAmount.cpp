/*
 * Ties a stored type and amount to the static CurrencyController for balance work and to
 * CurrencyHelper for display text. No balance is kept here, so each check asks the controller
 * again.
 */
#include "economy/CurrencyAmount.h"

#include <fmt/format.h>

#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"

namespace Kestova {

Currency* CurrencyAmount::GetCurrency() const { return CurrencyController::GetCurrency(currencyType); }

std::string CurrencyAmount::FormattedPrice() const { return CurrencyHelper::Format(amount); }

bool CurrencyAmount::EnoughMoneyOnBalance() const { return CurrencyController::HasAmount(currencyType, amount); }

// Does not call EnoughMoneyOnBalance itself; a caller that depends on that check makes it first.
void CurrencyAmount::SubstractFromBalance(std::string_view sink) const
{
    CurrencyController::Substract(currencyType, amount, sink);
}

void CurrencyAmount::AddToBalance(std::string_view source) const { CurrencyController::Add(currencyType, amount, source); }

std::string CurrencyAmount::GetTextWithIcon() const
{
    // Bypasses CurrencyHelper, unlike FormattedPrice, so 1500 appears as the digits 1500.
    return fmt::format("<sprite name={}>{}", CurrencyTypeName(currencyType), amount);
}

} // namespace Kestova
