// Boosters on the real first level with real physics, taken from booster boxes on the car's way
// (a full straight pull lands the car at z 53 and rolls it down the centre line at about
// 11 m/s), as the game plays them: each booster's effect, a refresh, the HUD, and the clearing
// before the next attempt. The level's own course objects are taken away so that only the
// boxes act.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BoosterContent.h"
#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/boosters/ActiveBoosterHUD.h"
#include "game/boosters/ActiveBoosterSlot.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/BoosterDatabase.h"
#include "game/boosters/BoosterEvents.h"
#include "game/boosters/BoosterVisualBehavior.h"
#include "game/boosters/CoinsFeverBooster.h"
#include "game/boosters/VehicleSwapBooster.h"
#include "game/core/RunCoinsController.h"
#include "game/player/PlayerController.h"
#include "game/player/VehicleVisualBehavior.h"
#include "game/world/CourseEvents.h"
#include "game/world/SolidBreakableBehavior.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Find.h"
#include "platform/core/Time.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/SoundService.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"

using namespace Kestova;
using namespace Platform;

namespace {

using KestovaTest::BootedGame;

struct Placed {
    std::string prefab;
    float z = 0.0f;
    float boost = 0.0f; // for an accelerator platform
};

// Level_01 with only these objects on the centre line, and its boxes giving only `boosterId`.
void Prepare(GameContent& content, const std::string& boosterId, const std::vector<Placed>& objects)
{
    // The wanted booster is the only one with any weight, so the random draw of a box has a single
    // possible outcome.
    for (const auto& booster : content.boosters->boosters)
        booster->dropWeight = booster->id == boosterId ? 1.0f : 0.0f;
    CourseFile& course = KestovaTest::StripFirstCourse(content);
    for (const Placed& o : objects) {
        // A failed assertion here leaves only this function, not the test that called it: the game
        // then boots with the objects placed so far.
        CourseFile::Placement p;
        p.prefab = content.prefabs->Find(o.prefab);
        ASSERT_TRUE(p.prefab) << o.prefab;
        p.prefabName = o.prefab;
        p.point.z = o.z;
        // A boost of zero counts as not given, and the placement keeps its own default.
        if (o.boost > 0.0f)
            p.boost = o.boost;
        course.placements.push_back(p);
    }
}

struct Recorded {
    std::vector<BoosterEvent> events;
    int deactivations = 0;
    int Count(BoosterEventKind kind) const
    {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [kind](const BoosterEvent& e) { return e.kind == kind; }));
    }
};

// Records the booster events for as long as it lives.
struct Recorder {
    // Declared before the tokens so that it exists when the handlers are added. They hold the
    // address of this object, so a recorder must stay where it was built and not be copied.
    Recorded recorded;
    Event<const BoosterEvent&>::Token token =
        BoosterEvents::OnEvent().Add([this](const BoosterEvent& e) { recorded.events.push_back(e); });
    Event<Booster&>::Token off = BoosterController::OnBoosterDeactivated().Add([this](Booster&) { ++recorded.deactivations; });
    // The events are static and outlive the test, so both handlers must go before the object they
    // write to does.
    ~Recorder()
    {
        BoosterEvents::OnEvent().Remove(token);
        BoosterController::OnBoosterDeactivated().Remove(off);
    }
};

void Launch(BootedGame& game)
{
    game.Game().BeginAimPhase();
    game.Game().Launch(1.0f, 1.0f, 0.0f);
}

Booster& ById(const std::string& id)
{
    Booster* booster = BoosterController::GetBoosterById(id);
    EXPECT_NE(booster, nullptr) << id;
    return *booster;
}

ActiveBoosterHUD& Hud()
{
    auto* hud = FindObjectOfType<ActiveBoosterHUD>(true);
    EXPECT_NE(hud, nullptr);
    return *hud;
}

TEST(Boosters, TurboHoldsTheCarAtItsSpeedAndATurboTakenAgainOnlyRestartsItsTime)
{
    BootedGame game([](GameContent& c) { Prepare(c, "turbo", {{"BoosterBox", 70.0f}, {"BoosterBox", 100.0f}}); });
    PlayerController& player = game.Player();
    Booster& turbo = ById("turbo");
    auto* visual = player.GetComponent<BoosterVisualBehavior>();
    ASSERT_NE(visual, nullptr);
    // Declared after the game, so it is destroyed first and its handlers are gone before the game
    // is torn down.
    Recorder recorder;
    const Recorded& seen = recorder.recorded;
    float speedAtPick = -1.0f, rocketAtPick = -1.0f;
    // Both speeds are read inside the event, at the moment of the pick, because the car may
    // already be speeding up by the time RunUntil returns. Only the first activation is kept; -1
    // means none has come yet.
    auto token = BoosterController::OnBoosterActivated().Add([&](Booster&, float) {
        if (speedAtPick < 0.0f) {
            speedAtPick = player.Speed();
            rocketAtPick = player.RocketSpeed();
        }
    });

    Launch(game);
    ASSERT_TRUE(game.RunUntil([&] { return seen.Count(BoosterEventKind::Activated) == 1; }, 20.0));
    // The handler refers to local variables, so it is removed as soon as it has served.
    BoosterController::OnBoosterActivated().Remove(token);
    EXPECT_EQ(seen.Count(BoosterEventKind::Picked), 1);
    EXPECT_TRUE(seen.events.front().fromBox);
    EXPECT_LT(speedAtPick, 14.0f) << "the car reaches the box rolling";
    EXPECT_FLOAT_EQ(rocketAtPick, 20.0f) << "at least the turbo's 20 m/s";
    EXPECT_TRUE(BoosterController::IsActive(turbo));
    EXPECT_FALSE(visual->BoostFires().empty()) << "flames at the car's boost points";
    EXPECT_TRUE(visual->BoostLoop().IsPlaying());
    ActiveBoosterSlot* slot = Hud().SlotOf(turbo);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->icon->sprite(), turbo.Icon().name);

    game.RunFor(1.0);
    EXPECT_NEAR(player.Speed(), 20.0f, 0.5f) << "driven to the rocket speed";

    // The second box, a second later: the same turbo again.
    ASSERT_TRUE(game.RunUntil([&] { return seen.Count(BoosterEventKind::Refreshed) == 1; }, 5.0));
    // Expiry is timed from here. The boxes stand 30 m apart, roughly 1.5 s at 20 m/s, so a turbo
    // that had kept its first countdown would end well before the 5 s checked below.
    const double refreshedAt = Time::time();
    EXPECT_EQ(seen.Count(BoosterEventKind::Activated), 1) << "the effect is not applied twice";
    EXPECT_FLOAT_EQ(player.RocketSpeed(), 20.0f);
    EXPECT_NEAR(BoosterController::RemainingTime(turbo), 5.0f, 0.02f);
    EXPECT_EQ(Hud().ShownCount(), 1);
    EXPECT_NEAR(slot->timerFill->fillAmount(), 1.0f, 0.01f) << "the countdown starts over";
    // Half of the 5 s duration passes, so the fill should read (5 - 2.5) / 5 = 0.5.
    game.RunFor(2.5);
    EXPECT_NEAR(slot->timerFill->fillAmount(), 0.5f, 0.03f);

    ASSERT_TRUE(game.RunUntil([&] { return seen.Count(BoosterEventKind::Expired) == 1; }, 5.0));
    EXPECT_NEAR(Time::time() - refreshedAt, 5.0, 0.05);
    // Running out and being cleared both arrive as Expired; this flag tells them apart. The
    // restart in the swap test expects it set.
    EXPECT_FALSE(seen.events.back().cleared);
    EXPECT_FLOAT_EQ(player.RocketSpeed(), 0.0f);
    EXPECT_TRUE(visual->BoostFires().empty());
    EXPECT_FALSE(visual->BoostLoop().IsPlaying());
    EXPECT_EQ(Hud().ShownCount(), 0);
    // The slot found at the first pick is still valid after the expiry: it is hidden, not
    // destroyed.
    EXPECT_FALSE(slot->IsShown());
}

TEST(Boosters, IronSkinTakesTheCarThroughASolidWallWithoutLosingItsSpeed)
{
    // The platform takes the car past the wall's break speed; without the skin it would go on
    // at a quarter of it (CourseObjects' wall test).
    BootedGame game([](GameContent& c) {
        // The order along the way matters: the skin is picked up at 60, the speed is gained at 66
        // and the wall is met at 80.
        Prepare(c, "iron_skin", {{"BoosterBox", 60.0f}, {"AcceleratorPlatform", 66.0f, 14.0f}, {"SolidWall", 80.0f}});
    });
    PlayerController& player = game.Player();
    auto* visual = player.GetComponent<BoosterVisualBehavior>();
    float before = 0.0f, after = -1.0f;
    bool shielded = false;
    auto token = CourseEvents::OnEvent().Add([&](const CourseEvent& e) {
        // The event carries the speed before the impact, while the player already has the speed
        // after it, so both sides are read in one handler.
        if (e.kind == CourseEventKind::PropBreakThrough) {
            before = e.value;
            after = player.Speed();
            shielded = player.IsIronSkinActive() && visual->IsShieldShown();
        }
    });
    Launch(game);
    // The result is left unchecked because the value of `after` tells the same: it stays at -1 if
    // the wall never broke. The assertion waits until the handler is removed, as a failure returns
    // at once and would leave it pointing at dead locals.
    game.RunUntil([&] { return after >= 0.0f; }, 20.0);
    CourseEvents::OnEvent().Remove(token);
    ASSERT_GE(after, 0.0f) << "the wall broke";
    EXPECT_TRUE(shielded);
    EXPECT_GE(before, 20.0f);
    EXPECT_NEAR(after, before, 0.05f);
    // At 20 m/s half a second covers 10 m, to about z 90. At a quarter of that speed it would
    // cover 2.5 m and end near 82.5, short of the 85 required.
    game.RunFor(0.5);
    EXPECT_GT(player.transform().position().z, 85.0f);
}

TEST(Boosters, TheSwapDrivesAnotherVehicleAndEverythingIsClearedBeforeTheNextAttempt)
{
    BootedGame game([](GameContent& c) { Prepare(c, "vehicle_swap", {{"BoosterBox", 90.0f}}); });
    PlayerController& player = game.Player();
    // The cast to a reference throws if the database gives this id another booster type, so the
    // test fails here and not further on.
    auto& swap = dynamic_cast<VehicleSwapBooster&>(ById("vehicle_swap"));
    const auto car = player.defaultVehicle;
    Recorder recorder;
    const Recorded& seen = recorder.recorded;

    auto* visual = player.GetComponent<BoosterVisualBehavior>();
    // The check for an empty list is needed because all_of is true for no flames at all. The null
    // check covers a flame whose object is gone.
    const auto flamesOn = [&](Transform* model) {
        return !visual->BoostFires().empty() && std::all_of(visual->BoostFires().begin(), visual->BoostFires().end(), [&](const auto& f) {
                   return f && f->transform().IsChildOf(model);
               });
    };

    // Turbo and iron skin on once the car rolls, then the swap from the box: shield and flames
    // move onto the wheel.
    Launch(game);
    // Past z 60 but before the box at 90, so turbo and iron skin are already running when the swap
    // arrives and have something to move to the new model.
    ASSERT_TRUE(game.RunUntil([&] { return player.IsGrounded() && player.transform().position().z > 60.0f; }, 10.0));
    BoosterController::Activate(ById("turbo"), player);
    BoosterController::Activate(ById("iron_skin"), player);
    ASSERT_NE(player.ActiveVisual(), nullptr);
    EXPECT_TRUE(flamesOn(&player.ActiveVisual()->transform()));
    ASSERT_TRUE(game.RunUntil([&] { return BoosterController::IsActive(swap); }, 20.0));
    EXPECT_EQ(player.CurrentVehicle(), swap.vehicle);
    EXPECT_NE(player.ActiveBehavior(), player.DefaultBehavior()) << "the wheel's own movement drives";
    ASSERT_NE(player.ActiveVisualOverride(), nullptr) << "and its model shows";
    // Asked for again after the swap: the active visual is now the wheel, no longer the car model
    // checked before it.
    Transform* wheel = &player.ActiveVisual()->transform();
    EXPECT_TRUE(wheel->IsChildOf(player.ActiveVisualOverride()));
    EXPECT_TRUE(flamesOn(wheel)) << "the flames sit at the wheel's boost points";
    ASSERT_TRUE(visual->IsShieldShown());
    // Placed on the wheel's shape when it came (a rolling wheel's box moves a little since).
    EXPECT_LT(glm::distance(visual->Shield()->transform().localPosition(), player.GetLocalBounds(wheel).center), 0.15f)
        << "the shield fits the wheel";
    EXPECT_EQ(BoosterController::ActiveCount(), 3);
    EXPECT_EQ(Hud().ShownCount(), 3);
    game.RunFor(0.5);

    game.Game().RestartRun();
    // One deactivation for each of turbo, iron skin and swap. Together with the Expired count it
    // shows that none is cleared twice or left out.
    EXPECT_EQ(seen.deactivations, 3);
    EXPECT_EQ(seen.Count(BoosterEventKind::Expired), 3);
    EXPECT_TRUE(std::all_of(seen.events.end() - 3, seen.events.end(), [](const BoosterEvent& e) { return e.cleared; }));
    EXPECT_EQ(BoosterController::ActiveCount(), 0);
    EXPECT_FLOAT_EQ(player.RocketSpeed(), 0.0f);
    EXPECT_FALSE(player.IsIronSkinActive());
    EXPECT_FALSE(player.GetComponent<BoosterVisualBehavior>()->IsShieldShown());
    EXPECT_EQ(Hud().ShownCount(), 0);
    EXPECT_EQ(player.CurrentVehicle(), car) << "back in the car for the next attempt";
    EXPECT_EQ(player.ActiveVisualOverride(), nullptr);
    // The restart has to finish the change back to the car itself and leave nothing waiting that
    // could strike during the next attempt.
    EXPECT_FALSE(player.IsVehicleRevertPending());

    // Cancelling (the game scene going) stops the timers without taking anything back.
    BoosterController::Activate(ById("turbo"), player);
    BoosterController::CancelAll();
    EXPECT_EQ(BoosterController::ActiveCount(), 0);
    // The count is still the three from the restart; the rocket speed below, still above zero,
    // shows that the turbo's effect was left in place.
    EXPECT_EQ(seen.deactivations, 3) << "no deactivation is raised";
    EXPECT_GT(player.RocketSpeed(), 0.0f);
}

TEST(Boosters, TheCoinFeverJoinsTheRunsCoinsOnlyWhenItsLastCoinLands)
{
    BootedGame game([](GameContent& c) { Prepare(c, "coin_fever", {{"BoosterBox", 70.0f}}); });
    PlayerController& player = game.Player();
    auto& fever = dynamic_cast<CoinsFeverBooster&>(ById("coin_fever"));
    Recorder recorder;

    Launch(game);
    ASSERT_TRUE(game.RunUntil([&] { return recorder.recorded.Count(BoosterEventKind::Activated) == 1; }, 20.0));
    // Read after the activation, with all ten coins in the air, so it is the amount before any of
    // the shower's 50 is added.
    const int before = RunCoinsController::Amount();
    EXPECT_EQ(fever.CoinsInFlight(), 10);
    EXPECT_FALSE(BoosterController::IsActive(fever)) << "an instant booster is never active";
    EXPECT_EQ(Hud().ShownCount(), 0);
    int frames = 0;
    // The limit of 120 stops the loop if a coin never lands. The count would then end at 121 and
    // fail the check below. The longest flight is 0.8 x 1.15 = 0.92 s, about 55 frames at 60 a
    // second, which fits within the 60 allowed.
    while (fever.CoinsInFlight() > 0 && frames++ < 120) {
        EXPECT_EQ(RunCoinsController::Amount(), before) << "nothing joins before the last coin";
        game.Tick();
    }
    EXPECT_EQ(fever.CoinsInFlight(), 0);
    EXPECT_LE(frames, 60) << "each coin flies 0.8 s +- 15 %";
    EXPECT_EQ(RunCoinsController::Amount(), before + 50);
    std::vector<float> pitches;
    for (const SoundRecord& s : SoundService::Instance()->Played())
        if (s.clip == CoinsFeverBooster::ArriveSound)
            pitches.push_back(s.pitch);
    // Stops the test if sounds are missing, because back() on an empty list is undefined.
    ASSERT_GE(pitches.size(), 10u);
    EXPECT_NEAR(pitches.back(), 1.45f, 1e-5f) << "each coin a step higher";
    ASSERT_NE(fever.Pool(), nullptr);
    EXPECT_EQ(fever.Pool()->FreeCount(), 10) << "every coin back in the pool";

    // A second shower reuses the pool; with the player gone before the coins land, none is credited.
    BoosterController::Activate(fever, player);
    // The total is unchanged while the second shower is in the air, so no further coins were
    // created for it.
    EXPECT_EQ(fever.Pool()->Count(), 10);
    // Shorter than the quickest flight, 0.8 x 0.85 = 0.68 s, so every coin is still in the air
    // when the player is destroyed.
    game.RunFor(0.3);
    const int mid = RunCoinsController::Amount();
    Object::Destroy(&player.gameObject());
    // With the 0.3 s before, this is well past the longest flight of 0.92 s, so each coin has had
    // time to land or be given up.
    game.RunFor(1.5);
    EXPECT_EQ(fever.CoinsInFlight(), 0);
    EXPECT_EQ(RunCoinsController::Amount(), mid);
    EXPECT_EQ(fever.Pool()->FreeCount(), 10);
}

// The booster database is read strictly: a spoilt entry stops the start naming its field.
TEST(Boosters, ASpoiltBoosterDatabaseStopsTheStartNamingItsField)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Each case spoils one thing: an unknown type, an unknown vehicle, a repeated id, a misspelt
    // setting and a number out of range. The index in the message is the entry's place in the
    // file, counted from 0.
    const Case cases[] = {
        {"\"type\": \"IronSkinBooster\"", "\"type\": \"MagnetBooster\"",
         "content/data/Boosters.json: boosters[1].type: unknown booster type \"MagnetBooster\""},
        {"\"vehicle\": \"Wheel\"", "\"vehicle\": \"Boat\"", "content/data/Boosters.json: boosters[2].vehicle: no vehicle named \"Boat\""},
        {"\"id\": \"iron_skin\"", "\"id\": \"turbo\"",
         "content/data/Boosters.json: boosters[1].id: \"turbo\" is used twice; lookups by id would find only the first"},
        {"\"minSpeed\": 20", "\"minSpead\": 20", "content/data/Boosters.json: boosters[0].minSpead: not a setting of a TurboBooster"},
        {"\"duration\": 6", "\"duration\": 0", "content/data/Boosters.json: boosters[1].duration: expected a number from 0.1 to 600"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one spoilt entry from showing up in the next.
        Testing::TempDir dir;
        std::filesystem::copy(GameContent::DefaultDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
        std::string text = dir.Read(BOOSTERS_FILE);
        // Only the first match is replaced. The assertion catches a content file whose wording has
        // changed, where replacing at npos would throw an unrelated error.
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        dir.Write(BOOSTERS_FILE, text);
        // Stays empty if the load succeeds, which then fails the comparison, since no expected
        // message is empty.
        std::string thrown;
        try {
            GameContent::Load(dir.Path());
        } catch (const ContentError& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.message);
    }
}

} // namespace
