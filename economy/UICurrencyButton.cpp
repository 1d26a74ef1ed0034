/*
 * Offers a purchase for a price in one currency. Init stores the price and currency, fills in the
 * icon and price text and starts following the balance. Each balance change runs UpdateLook, which
 * compares it with the price and switches between the normal and disabled looks. A click checks
 * the balance again, takes the price and raises Purchased. Enabling the button before Init follows
 * nothing, since there is no currency yet.
 */
#include "economy/UICurrencyButton.h"

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"
#include "platform/services/HapticService.h"
#include "platform/services/SoundService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Kestova {

using namespace Platform;

void UICurrencyButton::Init(std::int32_t price) { Init(price, currencyType); }

void UICurrencyButton::Init(std::int32_t price, CurrencyType type)
{
    // Re-initialising moves the subscription to the new currency.
    Unsubscribe();
    currencyType = type;
    currency = CurrencyController::GetCurrency(type);
    // Hooked once for the button's lifetime; another handler added by a repeated Init would let
    // one click charge twice.
    if (Platform::Button* b = button.Get(); b && !clickHooked) {
        b->onClick.Add(this, &UICurrencyButton::OnClick);
        clickHooked = true;
    }
    currentPrice = price;
    if (currency)
        if (Platform::Image* image = currencyImage.Get())
            image->SetSprite(currency->Icon());
    if (Platform::Text* t = buttonText.Get())
        t->SetText(CurrencyHelper::Format(price));
    // On an inactive object the subscription is left to OnEnable, which finds the currency already
    // set.
    if (isActiveAndEnabled())
        Subscribe();
    // Subscribe refreshes the look too, but not when it was skipped or had no currency.
    UpdateLook();
}

void UICurrencyButton::UpdateLook()
{
    // At a price of 100, a balance of 100 is enough and 99 is not. Without a currency nothing is
    // affordable.
    const bool affordable = currency && currency->Amount() >= currentPrice;
    if (Platform::Button* b = button.Get())
        b->SetInteractable(affordable);
    if (CanvasGroup* group = textAndIconCanvasGroup.Get())
        group->SetAlpha(affordable ? 1.0f : DisabledContentAlpha);
    if (Platform::Image* image = buttonImage.Get()) {
        if (disableMode == DisableMode::Color)
            image->SetColor(affordable ? activeButtonColor : disabledButtonColor);
        else
            image->SetSprite(affordable ? activeButtonSprite : disabledButtonSprite);
    }
}

void UICurrencyButton::OnEnable() { Subscribe(); }

void UICurrencyButton::OnDisable() { Unsubscribe(); }

void UICurrencyButton::Subscribe()
{
    if (isSubscribed || !currency)
        return;
    currency->OnCurrencyChanged.Add(this, &UICurrencyButton::OnCurrencyChanged);
    isSubscribed = true;
    UpdateLook();
}

void UICurrencyButton::Unsubscribe()
{
    if (!isSubscribed)
        return;
    if (currency)
        currency->OnCurrencyChanged.Remove(this, &UICurrencyButton::OnCurrencyChanged);
    isSubscribed = false;
}

void UICurrencyButton::OnCurrencyChanged(Currency&, std::int32_t) { UpdateLook(); }

void UICurrencyButton::OnClick()
{
    HapticService::Play(HapticPreset::HeavyImpact);
    SoundService::PlaySound("button_sound", 1.0f);
    // Decided from the current balance, not from how the button looks.
    if (!CurrencyController::HasAmount(currencyType, currentPrice))
        return;
    // Comes before the event, so Purchased listeners run after the charge.
    CurrencyController::Substract(currencyType, currentPrice, analyticsSink);
    Purchased.Invoke();
}

} // namespace Kestova
