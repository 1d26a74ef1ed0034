#pragma once
// One pre-run modifier for sale: which upgrade line it lifts, by how much, for how long, and its
// price in gems (a rewarded video buys it too).
#include <cstdint>
#include <string>

#include "economy/upgrades/UpgradeType.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

struct PreRunModifierData {
    UpgradeType modifierType = UpgradeType::None;
    std::string title;
    Platform::Sprite icon;
    float bonusPercent = 25.0f; // added to the upgrade's own percentage
    float duration = 600.0f;    // s of wall-clock time
    std::int32_t gemsCost = 10;

    UpgradeType ModifierType() const { return modifierType; }
    const std::string& Title() const { return title; }
    const Platform::Sprite& Icon() const { return icon; }
    float BonusPercent() const { return bonusPercent; }
    float Duration() const { return duration; }
    std::int32_t GemsCost() const { return gemsCost; }
};

} // namespace Kestova
