#pragma once
// What every upgrade stage carries: its price and the picture on the shop slot; and the
// interface of a stage that re-dresses the launcher or the vehicle when bought.
#include <cstdint>

#include "economy/CurrencyType.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Sprite.h"

namespace Kestova::Upgrades {

struct BaseUpgradeStage {
    std::int32_t price = 0;
    CurrencyType currencyType = CurrencyType::Coins;
    Platform::Sprite previewSprite;

    virtual ~BaseUpgradeStage() = default;
};

class IVisualUpgradeStage {
public:
    virtual ~IVisualUpgradeStage() = default;
    // An empty prefab: this stage keeps the current look.
    virtual const Platform::Prefab& VisualPrefab() const = 0;
};

} // namespace Kestova::Upgrades
