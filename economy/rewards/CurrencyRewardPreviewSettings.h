#pragma once
// How rewards in one currency are previewed: a default picture, and pictures that change with
// the amount (a pile for small rewards, a chest for large ones).
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/rewards/IRewardPreview.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

class Currency;

class CurrencyRewardPreviewSettings {
public:
    static constexpr int DEFAULT_SORING_ORDER = 10;

    struct Override {
        std::int32_t maxAmount = 0; // this picture is for amounts below it
        Platform::Sprite sprite;
    };

    // Authored.
    Platform::Sprite previewSprite;  // empty: the currency's icon
    std::vector<Override> overrides; // ascending by maxAmount

    void Init(Currency& owner);
    Currency* GetCurrency() const { return currency; }
    const Platform::Sprite& DefaultPreviewSprite() const { return defaultPreviewSprite; }

    const Platform::Sprite& GetOverrideSprite(std::int32_t amount) const;
    std::shared_ptr<const IRewardPreview> GetPreview(const CurrencyAmount& entry) const;

private:
    Platform::Sprite defaultPreviewSprite;
    Currency* currency = nullptr;
};

} // namespace Kestova
