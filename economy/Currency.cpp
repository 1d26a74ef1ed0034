/*
 * Writes the balance into the bound save record and raises the change event as two separate steps;
 * neither triggers the other.
 */
#include "economy/Currency.h"

#include "economy/CurrencyHelper.h"
#include "economy/rewards/CurrencyRewardPreviewSettings.h"

namespace Kestova {

Currency::Currency() = default;
Currency::~Currency() = default;

void Currency::SetAmount(std::int32_t value)
{
    // Without a bound record the value is dropped and Amount() stays 0.
    if (save)
        save->amount = value;
}

std::string Currency::AmountFormatted() const { return CurrencyHelper::Format(Amount()); }

void Currency::Init()
{
    data.Init(*this);
    if (previewSettings)
        previewSettings->Init(*this);
}

void Currency::InvokeChangeEvent(std::int32_t difference)
{
    // The difference is passed on as given, not computed here.
    if (!OnCurrencyChanged.Empty())
        OnCurrencyChanged.Invoke(*this, difference);
}

} // namespace Kestova
