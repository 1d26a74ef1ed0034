/*
 * Turns the values of a run into texts, gauge fills and marker positions. Each setter stands alone
 * and can be called in any order; widgets that are not assigned are skipped. The text setters keep
 * the last integer shown and return to the text only when it changes, while fills and markers move
 * on every call so that they stay smooth. The markers' colours take a separate path, from the
 * comfort settings through ApplyPalette().
 */
#include "ui/pages/RunHUD.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "economy/CurrencyHelper.h"
#include "game/player/MovementBehavior.h"
#include "persistence/ComfortPalette.h"
#include "persistence/PlayerSettings.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kestova {

void RunHUD::Start()
{
    // The event reports later changes only, so the current palette is applied once by hand.
    PlayerSettings::ComfortChanged().Add(this, &RunHUD::ApplyPalette);
    ApplyPalette();
}

void RunHUD::OnDestroy() { PlayerSettings::ComfortChanged().Remove(this, &RunHUD::ApplyPalette); }

void RunHUD::ApplyPalette()
{
    const ComfortPalette palette = ComfortPalette::For(PlayerSettings::Comfort().colourSafePalette);
    if (Platform::RectTransform* m = playerMarker.Get())
        if (auto* image = m->gameObject().GetComponent<Platform::Image>())
            image->SetColor(palette.playerMarker);
    if (Platform::RectTransform* m = recordMarker.Get())
        if (auto* image = m->gameObject().GetComponent<Platform::Image>())
            image->SetColor(palette.recordMarker);
}

namespace {

// NaN reads 0, so a broken feed cannot leave a gauge or a marker undefined.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

} // namespace

// Converts m/s to km/h. With the default settings 25 m/s shows "90", and the fill is 90 / 150 =
// 0.6 of the 0.75 maximum, so 0.45.
void RunHUD::SetSpeed(float speed)
{
    const double kmh = static_cast<double>(speed) * 3.6;
    const int shown = Platform::Mathf::RoundToInt(kmh);
    if (shown != shownSpeed) {
        shownSpeed = shown;
        if (Platform::Text* text = speedText.Get())
            text->SetText(fmt::format("{}", shown));
    }
    if (Platform::Image* fill = speedFill.Get()) {
        // A maximum of zero or less gives an empty gauge instead of a division by zero.
        const float share = maxSpeedKmh > 0.0f ? Clamp01(static_cast<float>(kmh / maxSpeedKmh)) : 0.0f;
        fill->SetFillAmount(share * speedFillMax);
    }
}

void RunHUD::SetDistance(float distance)
{
    const int shown = Platform::Mathf::RoundToInt(distance);
    if (shown == shownDistance)
        return;
    shownDistance = shown;
    if (Platform::Text* text = distanceText.Get())
        text->SetText(fmt::format("{}m", shown));
}

void RunHUD::SetCoins(int coins)
{
    if (coins == shownCoins)
        return;
    shownCoins = coins;
    if (Platform::Text* text = coinsText.Get())
        text->SetText(CurrencyHelper::Format(coins));
}

void RunHUD::SetProgress(float progress01)
{
    const float p = Clamp01(progress01);
    // Fill and marker are set before the early return below, so they also move between whole
    // percents: 0.502 and 0.504 both read "50%".
    if (Platform::Image* fill = progressFill.Get())
        fill->SetFillAmount(p);
    SetMarkerPosition(playerMarker.Get(), p);
    const int shown = Platform::Mathf::RoundToInt(static_cast<double>(p) * 100.0);
    if (shown == shownPercent)
        return;
    shownPercent = shown;
    if (Platform::Text* text = playerProgressText.Get())
        text->SetText(fmt::format("{}%", shown));
}

void RunHUD::SetRecord(float record01)
{
    Platform::RectTransform* marker = recordMarker.Get();
    if (!marker)
        return;
    // Zero, a negative value and NaN all fail this comparison and hide the marker.
    const bool shown = record01 > 0.0f;
    if (marker->gameObject().activeSelf() != shown)
        marker->gameObject().SetActive(shown);
    SetMarkerPosition(marker, Clamp01(record01));
}

void RunHUD::SetMarkerPosition(Platform::RectTransform* marker, float progress01)
{
    if (!marker)
        return;
    // Replaces NaN but does not clamp; the setters above pass values already held to 0..1.
    const float p = std::isnan(progress01) ? 0.0f : progress01;
    const Platform::Vector2 min = marker->anchorMin();
    const Platform::Vector2 max = marker->anchorMax();
    // The horizontal anchors keep their authored values.
    marker->SetAnchors({min.x, p}, {max.x, p});
}

void RunHUD::SetFuel(MovementBehavior* behavior)
{
    // A null behavior gives false here, and the return below keeps it from being used.
    const bool has = behavior && behavior->HasFuel();
    if (Platform::GameObject* root = fuelRoot.Get(); root && root->activeSelf() != has)
        root->SetActive(has);
    if (!has)
        return;
    const float share = behavior->FuelShare();
    if (Platform::Image* fill = fuelFill.Get()) {
        fill->SetFillAmount(share);
        // The comparison is strict: a share of exactly fuelLowShare still shows the normal sprite.
        const Platform::Sprite& wanted = share < fuelLowShare ? fuelLowSprite : fuelSprite;
        if (fill->GetSprite() != wanted)
            fill->SetSprite(wanted);
    }
}

} // namespace Kestova
