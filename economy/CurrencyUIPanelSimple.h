#pragma once
// A balance counter: one currency's icon and amount, redrawn on every change while active.
#include <cstdint>
#include <string>

#include "economy/CurrencyType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class Currency;

class CurrencyUIPanelSimple : public Platform::Behaviour {
public:
    // Authored.
    CurrencyType currencyType = CurrencyType::Coins;
    bool updateOnChange = true;
    bool useFormattedAmount = true;
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Button> addButton; // nothing here wires it

    void Awake() override;

    void Init();
    void Init(CurrencyType type);
    void Redraw();
    void SetAmount(std::int32_t amount, bool format);
    // Follows the balance from Activate until Disable, or until the panel is destroyed.
    void Activate();
    void Disable();

    std::string Text() const;
    void SetText(std::string value);
    Platform::Sprite Icon() const;
    void SetIcon(const Platform::Sprite& sprite);
    Platform::Image* Image() const { return icon.Get(); }
    Platform::Button* AddButton() const { return addButton.Get(); }
    Currency* GetCurrency() const { return currency; }
    Platform::RectTransform* RectTransform() const { return rectTransformRef.Get(); }
    Platform::RectTransform* TextRectTransform() const;
    bool IsInitialized() const { return isInitialized; }

private:
    void OnCurrencyChanged(Currency& changed, std::int32_t difference);

    Currency* currency = nullptr; // lives as long as the process-wide database
    Platform::Ref<Platform::RectTransform> rectTransformRef;
    bool isInitialized = false;
    bool subscribed = false;
};

} // namespace Kestova
