#pragma once
// A button that spends a price: greyed out while the balance is short, and on a click with
// enough money it takes the price and raises Purchased.
#include <cstdint>
#include <string>

#include "economy/CurrencyAmount.h"
#include "economy/CurrencyType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Platform

namespace Kestova {

class Currency;

class UICurrencyButton : public Platform::Behaviour {
public:
    enum class DisableMode { Sprite = 0, Color = 1 };

    static constexpr float DisabledContentAlpha = 0.6f;

    // Authored.
    CurrencyType currencyType = CurrencyType::Coins;
    DisableMode disableMode = DisableMode::Sprite;
    Platform::Sprite activeButtonSprite;
    Platform::Sprite disabledButtonSprite;
    Platform::Color activeButtonColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color disabledButtonColor{0.6f, 0.6f, 0.6f, 1.0f};
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> buttonImage;
    Platform::Ref<Platform::Text> buttonText;
    Platform::Ref<Platform::Image> currencyImage;
    Platform::Ref<Platform::CanvasGroup> textAndIconCanvasGroup; // may be empty
    std::string analyticsSink;

    Platform::Event<> Purchased;

    void Init(std::int32_t price);
    void Init(std::int32_t price, CurrencyType type);
    void Init(const CurrencyAmount& price) { Init(price.amount, price.currencyType); }

    std::int32_t CurrentPrice() const { return currentPrice; }
    // Re-reads the balance; the change event does this on its own.
    void UpdateLook();

    // The balance is followed while enabled; the click handler ends with the button.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();
    void OnCurrencyChanged(Currency& changed, std::int32_t difference);
    void Subscribe();
    void Unsubscribe();

    std::int32_t currentPrice = 0;
    Currency* currency = nullptr;
    bool isSubscribed = false;
    bool clickHooked = false;
};

} // namespace Kestova
