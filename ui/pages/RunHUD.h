#pragma once
// The run display: speed, distance, the coins picked up, course progress with the player's and
// the record's markers, and a fuel gauge for vehicles with fuel. The game controller feeds it every frame of a run, so
// the four texts are rewritten only when the integer they show changes.
#include <climits>

#include "game/flow/GamePages.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class RunHUD : public Platform::Behaviour, public IRunHud {
public:
    // Authored.
    Platform::Ref<Platform::Text> speedText, playerProgressText, distanceText, coinsText;
    Platform::Ref<Platform::Image> speedFill, progressFill, fuelFill;
    float maxSpeedKmh = 150.0f; // km/h that fills the speed gauge
    float speedFillMax = 0.75f; // fill amount of a full speed gauge
    float fuelLowShare = 0.25f; // fuel share below which the low sprite shows
    Platform::Ref<Platform::RectTransform> playerMarker, recordMarker;
    Platform::Ref<Platform::GameObject> fuelRoot;
    Platform::Sprite fuelSprite, fuelLowSprite;

    void Start() override;
    void OnDestroy() override;

    void SetSpeed(float speed) override;       // m/s
    void SetDistance(float distance) override; // m
    void SetProgress(float progress01) override;
    void SetFuel(MovementBehavior* behavior) override; // nullptr hides the gauge
    void SetRecord(float record01) override;
    void SetCoins(int coins) override; // in the currency format

    // Slides the marker along its parent: the vertical anchors become progress01 (0 bottom, 1 top).
    static void SetMarkerPosition(Platform::RectTransform* marker, float progress01);

    int ShownSpeed() const { return shownSpeed; }
    int ShownPercent() const { return shownPercent; }
    int ShownDistance() const { return shownDistance; }
    int ShownCoins() const { return shownCoins; }

private:
    // The markers' colours follow the player's colour-safe option.
    void ApplyPalette();
    int shownSpeed = INT_MIN;
    int shownPercent = INT_MIN;
    int shownDistance = INT_MIN;
    int shownCoins = INT_MIN;
};

} // namespace Kestova
