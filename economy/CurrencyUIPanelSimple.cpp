/*
 * Shows one currency's icon and balance and keeps the number current. Awake runs Init, which looks
 * the currency up, draws the icon and amount, then subscribes to the currency's change event,
 * whose handler rewrites the text. The isInitialized flag limits the lookup to one run, and
 * subscribed keeps adding and removing the handler paired.
 */
#include "economy/CurrencyUIPanelSimple.h"

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kestova {

using namespace Platform;

void CurrencyUIPanelSimple::Awake()
{
    rectTransformRef = GetComponent<Platform::RectTransform>();
    Init();
}

void CurrencyUIPanelSimple::Init()
{
    if (isInitialized)
        return;
    currency = CurrencyController::GetCurrency(currencyType);
    if (currency)
        SetIcon(currency->Icon());
    // Set even when the lookup gave null, so a later plain Init returns early and only Init(type)
    // looks again.
    isInitialized = true;
    Redraw();
    Activate();
}

void CurrencyUIPanelSimple::Init(CurrencyType type)
{
    if (isInitialized) {
        isInitialized = false;
        // Must run while the pointer still holds the old currency: Init overwrites it, and the
        // handler could then no longer be removed from that currency.
        Disable();
    }
    currencyType = type;
    Init();
}

void CurrencyUIPanelSimple::Redraw()
{
    if (currency)
        SetAmount(currency->Amount(), useFormattedAmount);
}

void CurrencyUIPanelSimple::SetAmount(std::int32_t amount, bool format)
{
    SetText(format ? CurrencyHelper::Format(amount) : std::to_string(amount));
}

void CurrencyUIPanelSimple::Activate()
{
    // With updateOnChange off the text changes only through direct calls such as Redraw. The
    // subscribed test keeps a repeated call from adding the handler twice.
    if (!updateOnChange || !currency || subscribed)
        return;
    currency->OnCurrencyChanged.Add(this, &CurrencyUIPanelSimple::OnCurrencyChanged);
    subscribed = true;
}

void CurrencyUIPanelSimple::Disable()
{
    if (!subscribed || !currency)
        return;
    currency->OnCurrencyChanged.Remove(this, &CurrencyUIPanelSimple::OnCurrencyChanged);
    subscribed = false;
}

void CurrencyUIPanelSimple::OnCurrencyChanged(Currency& changed, std::int32_t) { SetAmount(changed.Amount(), useFormattedAmount); }

std::string CurrencyUIPanelSimple::Text() const { return text ? text->text() : std::string(); }

void CurrencyUIPanelSimple::SetText(std::string value)
{
    if (Platform::Text* t = text.Get())
        t->SetText(std::move(value));
}

Sprite CurrencyUIPanelSimple::Icon() const { return icon ? icon->GetSprite() : Sprite{}; }

void CurrencyUIPanelSimple::SetIcon(const Sprite& sprite)
{
    if (Platform::Image* image = icon.Get())
        image->SetSprite(sprite);
}

Platform::RectTransform* CurrencyUIPanelSimple::TextRectTransform() const
{
    return text ? text->GetComponent<Platform::RectTransform>() : nullptr;
}

} // namespace Kestova
