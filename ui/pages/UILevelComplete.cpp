/*
 * Fills the result page with one run's figures, formatting time and speed here and leaving
 * distance and reward to ApplyResult. Texts that are not set are skipped.
 */
#include "ui/pages/UILevelComplete.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "economy/CurrencyHelper.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Kestova {

void UILevelComplete::SetResult(float distance, float time, float topSpeed, int coins, int reward)
{
    ApplyResult(distance, reward);
    if (Platform::Text* text = timeText.Get())
        text->SetText(FormatDuration(time));
    // Converts m/s to km/h before rounding: 25 m/s reads "90 km/h".
    if (Platform::Text* text = topSpeedText.Get())
        text->SetText(fmt::format("{} km/h", Platform::Mathf::RoundToInt(static_cast<double>(topSpeed) * 3.6)));
    if (Platform::Text* text = coinsText.Get())
        text->SetText(CurrencyHelper::Format(coins));
}

std::string UILevelComplete::FormatDuration(float seconds)
{
    // Whole minutes past the hour are kept as minutes ("75:00"), not wrapped into hours.
    const std::int64_t total = seconds > 0.0f ? static_cast<std::int64_t>(Platform::Mathf::FloorToInt(seconds)) : 0;
    // The seconds are padded to two digits: 125.9 s is floored to 125, which gives 2 and 5 and
    // reads "2:05".
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

void UILevelComplete::SetDoubleOffered(bool offered)
{
    if (Platform::Button* twice = doubleButton.Get()) {
        twice->gameObject().SetActive(true);
        twice->SetInteractable(offered);
    }
}

} // namespace Kestova
