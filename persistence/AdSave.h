#pragma once
// The advertising state kept between sessions: whether forced ads (interstitials) are still
// shown, and how many have been shown in all.
#include <cstdint>

#include "persistence/ISaveObject.h"

namespace Kestova {

struct AdSave final : ISaveObject {
    static constexpr const char* SaveTypeName = "Kestova.AdSave";
    bool isForcedAdEnabled = true;
    std::int32_t interstitialsShown = 0;
    KESTOVA_SAVE_FIELDS(isForcedAdEnabled, interstitialsShown)
};

} // namespace Kestova
