#include "economy/upgrades/IncomeMultiplierUpgrade.h"

#include <cstdio>

namespace Kestova::Upgrades {

float IncomeMultiplierUpgrade::IncomeBonusMultiplier()
{
    const auto* stage = GetCurrentStage();
    return stage ? 1.0f + stage->bonusPercent / 100.0f : 1.0f;
}

std::string IncomeMultiplierUpgrade::GetValueText() const
{
    // Read without correcting the stored level: drawing a value changes nothing.
    const int count = UpgradesCount();
    const int level = UpgradeLevel();
    const IncomeMultiplierStage* stage = GetStage(level >= count ? count - 1 : level < 0 ? 0 : level);
    const float multiplier = stage ? 1.0f + stage->bonusPercent / 100.0f : 1.0f;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(multiplier));
    std::string text = buffer;
    // "0.##": no trailing zeros, no dangling separator.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return "x" + text;
}

} // namespace Kestova::Upgrades
