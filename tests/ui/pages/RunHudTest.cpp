/*
 * Feeds values straight into the run HUD and reads back its texts, fills, markers and sprites,
 * without a running game. A small fixture builds the elements and wires them to the HUD, and a
 * stub vehicle supplies the fuel state. Each setter turns a raw value into a rounded text and a
 * clamped gauge or marker position, and the texts are rewritten only when the shown number
 * changes. The last test leaves out all elements to show that each one is optional.
 */
#include <gtest/gtest.h>

#include "RunPagesFixture.h"
#include "game/player/MovementBehavior.h"
#include "ui/pages/RunHUD.h"

using namespace Kestova;
using namespace Platform;
using namespace RunPagesTest;

namespace {

// Lets a test set the two values the gauge asks for. Movement does nothing, since the HUD only
// reads the vehicle.
struct FuelVehicle : MovementBehavior {
    bool fuel = true;
    float share = 1.0f;
    void TickMovement(IVehicleHost&) override {}
    bool HasFuel() const override { return fuel; }
    float FuelShare() const override { return share; }
};

struct Hud {
    // Declared first so that the engine exists before the objects created by the members below and
    // is destroyed after those members.
    Engine engine;
    RectTransform* root = RectTransform::Create("Run HUD");
    RunHUD* hud = root->gameObject().AddComponent<RunHUD>();
    Text* speed = AddText("Speed", root);
    Text* percent = AddText("Progress", root);
    Text* distance = AddText("Distance", root);
    Image* speedFill = AddImage("Speed Fill", root);
    Image* progressFill = AddImage("Progress Fill", root);
    RectTransform* track = RectTransform::Create("Track", root);
    RectTransform* player = RectTransform::Create("Player Marker", track);
    RectTransform* record = RectTransform::Create("Record Marker", track);
    // The bar sits under a parent of its own, so hiding this object hides the whole gauge.
    GameObject* fuelRoot = GameObject::Create("Fuel", &root->gameObject());
    Image* fuelFill = AddImage("Fuel Fill", RectTransform::Create("Fuel Bar", &fuelRoot->transform()));

    Hud()
    {
        hud->speedText = speed;
        hud->playerProgressText = percent;
        hud->distanceText = distance;
        hud->speedFill = speedFill;
        hud->progressFill = progressFill;
        hud->playerMarker = player;
        hud->recordMarker = record;
        hud->fuelRoot = fuelRoot;
        hud->fuelFill = fuelFill;
        hud->fuelSprite = Sprite{"fuel", {}};
        hud->fuelLowSprite = Sprite{"fuel_low", {}};
        // Uneven horizontal anchors, so a marker move that also overwrote x would show up in the
        // progress test.
        player->SetAnchors({0.2f, 0.0f}, {0.8f, 0.0f});
    }
};

} // namespace

// Speed is in metres per second, and the gauge is three quarters full at 150 km/h. At 10 m/s that
// is 36 km/h, and 36 / 150 * 0.75 = 0.18. The gauge stops at 0 and 0.75, while the text still
// shows 288 or -18.
TEST(RunHUD, SpeedInKmhAndItsGauge)
{
    Hud h;
    struct Case {
        float speed;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {10.0f, "36", 36.0f / 150.0f * 0.75f},
        {41.666f, "150", 0.75f},
        {80.0f, "288", 0.75f}, // faster stays at the full gauge
        {0.0f, "0", 0.0f},
        {-5.0f, "-18", 0.0f},
    };
    // All cases run on one HUD, so each also checks that the previous value is replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        h.hud->SetSpeed(c.speed);
        EXPECT_EQ(h.speed->text(), c.text);
        EXPECT_NEAR(h.speedFill->fillAmount(), c.fill, 1e-4f);
    }
}

TEST(RunHUD, DistanceAndProgressRoundHalvesToEven)
{
    Hud h;
    const std::pair<float, const char*> distances[] = {{12.5f, "12m"}, {13.5f, "14m"}, {0.49f, "0m"}, {99.6f, "100m"}};
    for (auto [metres, text] : distances) {
        h.hud->SetDistance(metres);
        EXPECT_EQ(h.distance->text(), text) << metres;
    }
    h.hud->SetProgress(0.125f);
    EXPECT_EQ(h.percent->text(), "12%");
    EXPECT_FLOAT_EQ(h.progressFill->fillAmount(), 0.125f);
    EXPECT_FLOAT_EQ(h.player->anchorMin().y, 0.125f);
    EXPECT_FLOAT_EQ(h.player->anchorMin().x, 0.2f) << "the horizontal anchors stay";
    EXPECT_FLOAT_EQ(h.player->anchorMax().x, 0.8f);
    h.hud->SetProgress(1.7f);
    EXPECT_EQ(h.percent->text(), "100%");
    EXPECT_FLOAT_EQ(h.player->anchorMax().y, 1.0f);
}

// The marker word is written past the HUD, so it survives only if the setter leaves the text
// alone. 10.1 m/s is 36.36 km/h and still shows 36, whereas 12.6 m rounds to 13 and must be
// written.
TEST(RunHUD, TextsAreRewrittenOnlyWhenTheShownIntegerChanges)
{
    Hud h;
    h.hud->SetSpeed(10.0f);
    h.hud->SetDistance(12.0f);
    h.hud->SetProgress(0.5f);
    h.speed->SetText("untouched");
    h.distance->SetText("untouched");
    h.percent->SetText("untouched");
    h.hud->SetSpeed(10.1f);    // still 36
    h.hud->SetDistance(12.3f); // still 12
    h.hud->SetProgress(0.502f); // still 50
    EXPECT_EQ(h.speed->text(), "untouched");
    EXPECT_EQ(h.distance->text(), "untouched");
    EXPECT_EQ(h.percent->text(), "untouched");
    EXPECT_NEAR(h.speedFill->fillAmount(), 36.36f / 150.0f * 0.75f, 1e-4f) << "the gauge follows every call";
    h.hud->SetDistance(12.6f);
    EXPECT_EQ(h.distance->text(), "13m");
}

// Zero is a valid first value. The remembered number must start as something other than 0, or the
// stale text would stay.
TEST(RunHUD, FirstValueIsAlwaysWritten)
{
    Hud h;
    h.speed->SetText("stale");
    h.hud->SetSpeed(0.0f);
    EXPECT_EQ(h.speed->text(), "0");
}

// A record of 0 means there is none, so the marker is hidden. A record of 1.3 lies beyond the end
// and is pinned to the top of the track.
TEST(RunHUD, RecordMarker)
{
    Hud h;
    h.hud->SetRecord(0.0f);
    EXPECT_FALSE(h.record->gameObject().activeSelf());
    h.hud->SetRecord(1.3f);
    EXPECT_TRUE(h.record->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(h.record->anchorMin().y, 1.0f);
    EXPECT_FLOAT_EQ(h.record->anchorMax().y, 1.0f);
    h.hud->SetRecord(0.4f);
    EXPECT_FLOAT_EQ(h.record->anchorMin().y, 0.4f);
}

// The low sprite is used at 0.2 and no longer at 0.25, so the limit itself counts as enough fuel
// or lies below it.
TEST(RunHUD, FuelGauge)
{
    Hud h;
    FuelVehicle vehicle;
    vehicle.share = 0.2f;
    h.hud->SetFuel(&vehicle);
    EXPECT_TRUE(h.fuelRoot->activeSelf());
    EXPECT_FLOAT_EQ(h.fuelFill->fillAmount(), 0.2f);
    EXPECT_EQ(h.fuelFill->sprite(), "fuel_low");
    vehicle.share = 0.25f;
    h.hud->SetFuel(&vehicle);
    EXPECT_EQ(h.fuelFill->sprite(), "fuel");

    vehicle.fuel = false;
    h.hud->SetFuel(&vehicle);
    EXPECT_FALSE(h.fuelRoot->activeSelf());
    // Switched back on by hand, so the call with null has something to hide.
    h.fuelRoot->SetActive(true);
    h.hud->SetFuel(nullptr);
    EXPECT_FALSE(h.fuelRoot->activeSelf()) << "a run without a movement behaviour hides the gauge";
}

TEST(RunHUD, MissingElementsAreSkipped)
{
    Engine engine;
    RunHUD* hud = GameObject::Create("Bare")->AddComponent<RunHUD>();
    FuelVehicle vehicle;
    hud->SetSpeed(10.0f);
    hud->SetDistance(3.0f);
    hud->SetProgress(0.5f);
    hud->SetRecord(0.5f);
    hud->SetFuel(&vehicle);
    RunHUD::SetMarkerPosition(nullptr, 0.5f);
    // The speed is still converted and remembered without a text to show it in.
    EXPECT_EQ(hud->ShownSpeed(), 36);
}
