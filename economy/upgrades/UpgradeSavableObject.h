#pragma once
// The saved stage of one upgrade, under "upgrades:" + its id.
#include <cstdint>

#include "persistence/ISaveObject.h"

namespace Kestova::Upgrades {

struct UpgradeSavableObject final : ISaveObject {
    static constexpr const char* SaveTypeName = "Kestova.Upgrades.UpgradeSavableObject";
    std::int32_t upgradeLevel = 0;
    KESTOVA_SAVE_FIELDS(upgradeLevel)
};

} // namespace Kestova::Upgrades
