// Course objects on the real first level with real physics: the authored Level_01 with a few
// pickups and props added where a full straight pull takes the car (it lands at z 53 and rolls on
// the centre line at about 11 m/s past z 140), played from the launch as the game plays it.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "content/prefabs/PrefabRegistry.h"
#include "economy/CurrencyController.h"
#include "game/core/RunCoinsController.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelsDatabase.h"
#include "game/flow/RunPhase.h"
#include "game/player/PlayerController.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/StartPoint.h"
#include "game/world/AcceleratorPlatform.h"
#include "game/world/BoostRamp.h"
#include "game/world/BreakablePropBehavior.h"
#include "game/world/Chasm.h"
#include "game/world/CoinPickup.h"
#include "game/world/GemPickup.h"
#include "game/world/Ring.h"
#include "game/world/Water.h"
#include "game/world/CourseEvents.h"
#include "game/world/FinishWall.h"
#include "game/world/SolidBreakableBehavior.h"
#include "persistence/SaveController.h"
#include "platform/core/Find.h"
#include "platform/core/Time.h"
#include "platform/io/PersistentData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "ui/pages/RunHUD.h"
#include "ui/pages/UILevelComplete.h"

using namespace Kestova;
using namespace Platform;

namespace {

using KestovaTest::BootedGame;

// One course object to add to a test level. The constructor lets a braced list stop after prefab,
// x and z: {"Coin", 0.0f, 70.0f} gives a coin with no height offset, no scale of its own and no
// settings callback.
struct Object {
    Object(std::string prefabName, float atX, float atZ, float offset = 0.0f, std::optional<Vector3> size = {},
           std::function<void(CourseFile::Placement&)> set = {})
        : prefab(std::move(prefabName)), x(atX), z(atZ), heightOffset(offset), scale(size), settings(std::move(set))
    {
    }
    std::string prefab;
    float x = 0.0f, z = 0.0f, heightOffset = 0.0f;
    std::optional<Vector3> scale;
    // Runs on the finished placement just before it joins the course, for fields this struct does
    // not carry, such as boost, id or amount.
    std::function<void(CourseFile::Placement&)> settings;
};

// Level_01 without its own course objects and with these added, as if its course file placed
// them: the tests do not move with the level's dressing.
void AddToFirstLevel(GameContent& content, const std::vector<Object>& objects)
{
    // StripFirstCourse puts a fresh copy of the course in the content and returns that copy, so
    // the placements pushed below do not reach the course object that was loaded. This has to
    // happen inside BootedGame's tune callback, before the engine and the level are built from the
    // content.
    CourseFile& course = KestovaTest::StripFirstCourse(content);
    for (const Object& o : objects) {
        CourseFile::Placement p;
        p.prefab = content.prefabs->Find(o.prefab);
        // A fatal assertion leaves only this function: with an unknown prefab name the failure is
        // recorded, the remaining objects are not added, and the test goes on with a partly filled
        // course.
        ASSERT_TRUE(p.prefab) << o.prefab;
        p.prefabName = o.prefab;
        p.point.x = o.x;
        p.point.z = o.z;
        p.point.heightOffset = o.heightOffset;
        // The scale counts only together with its flag, so an object without one leaves both at
        // the placement's defaults.
        if (o.scale) {
            p.scale = *o.scale;
            p.hasScale = true;
        }
        // Called last, so a callback sees the name, point and scale already filled in and may
        // override them.
        if (o.settings)
            o.settings(p);
        course.placements.push_back(p);
    }
}

// A second level on the same course, so that completing the first leads somewhere.
void AddSecondLevel(GameContent& content)
{
    // A copy of the first level, so that changing the id and scene name below leaves the first
    // level as it is.
    auto second = std::make_shared<Level>(*content.levels.database->levels.front());
    second->id = "Level_02";
    second->scene.name = "Level_02";
    auto& levels = content.levels.database->levels;
    levels.insert(levels.begin() + 1, second); // right after the first, whatever the catalogue holds
    // Shares the first level's course by pointer. Call this after AddToFirstLevel: that function
    // swaps in a new course object, and a second level added earlier would keep pointing at the
    // old, dressed one.
    content.courses.emplace_back("Level_02", content.courses.front().second);
}

// What PlayFullPull saw of one run, with the course events in the order they were raised.
// `finished` stays false when the run was cut short by `until` or by the time limit, so tests that
// need a complete run check it first.
struct Played {
    std::vector<CourseEvent> events;
    bool finished = false;
    bool finishReached = false;
    float finishSpeed = 0.0f;
};

// A full straight pull, played until the run finishes (or `until` holds).
Played PlayFullPull(BootedGame& game, std::function<bool()> until = {}, double seconds = 90.0)
{
    Played played;
    // All three subscriptions are made before the launch, so nothing raised early in the run is
    // missed.
    auto token = CourseEvents::OnEvent().Add([&played](const CourseEvent& e) { played.events.push_back(e); });
    PlayerController& player = game.Player();
    player.OnRunFinished.Add([&played] { played.finished = true; }, &played);
    player.OnFinishReached.Add([&played, &player](Vector3) {
        played.finishReached = true;
        // Sampled inside the callback, because the car's speed goes on changing in the frames
        // after the crossing.
        played.finishSpeed = player.Speed();
    }, &played);
    game.Game().BeginAimPhase();
    game.Game().Launch(1.0f, 1.0f, 0.0f);
    // RunUntil evaluates this before every tick and once more after the last, so `until` also
    // serves as a per-frame probe: a test may record something in it and return false to let the
    // run go on. Once the run has finished, `until` is no longer called. The default limit of 90 s
    // is 5400 ticks.
    game.RunUntil([&] { return played.finished || (until && until()); }, seconds);
    // The callbacks hold references to the local `played`, so they must be gone before it is.
    // Passing its address as the key removes just these handlers and leaves those a test added to
    // the same player events, and a second pull in the same game starts with a new set.
    player.OnRunFinished.RemoveAll(&played);
    player.OnFinishReached.RemoveAll(&played);
    CourseEvents::OnEvent().Remove(token);
    return played;
}

// What the run HUD's coin counter shows.
std::string HudCoins()
{
    RunHUD* hud = FindObjectOfType<RunHUD>();
    // The fallback text makes a missing HUD or counter fail the string comparison with a readable
    // message instead of dereferencing null.
    return hud && hud->coinsText ? hud->coinsText->text() : "(no counter)";
}

int Count(const Played& p, CourseEventKind kind)
{
    int n = 0;
    for (const CourseEvent& e : p.events)
        n += e.kind == kind;
    return n;
}

// Turns a placement into a one-time pickup worth `amount`. The tests give each one its own id and
// expect it to be still taken after the game boots again.
void OneTime(CourseFile::Placement& p, const char* id, int amount)
{
    p.oneTime = true;
    p.id = id;
    p.amount = amount;
}

// The dressed levels as the game loads them: every kind of prop whose hook the tests above drive
// stands on the course between the start and the finish, and the chunked ones are in a chunk,
// so a run meets them switched on.
TEST(CourseObjects, TheDressedLevelsPutEveryKindOfPropOnTheCourse)
{
    // The level index is set in the tune callback, so each pass boots a new game straight into
    // that level with its authored dressing left in place.
    for (int level : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "level " << level + 1);
        BootedGame game([&](GameContent& c) { c.levels.levelIndex = level; });
        LevelSceneController* scene = game.Game().LevelScene();
        ASSERT_TRUE(scene && scene->startPoint);
        const float startZ = scene->startPoint->transform().position().z;
        const float finishZ = startZ + game.Game().LevelLength();
        // Pointers to everything the scene's chunks switch on and off, gathered once so that the
        // check below is a plain lookup.
        std::set<const IChunkActivatable*> chunked;
        for (const auto& chunk : scene->chunks)
            chunked.insert(chunk.activatables.begin(), chunk.activatables.end());
        int placed = 0;
        // Checks that there are enough objects of a kind and that each lies within 9 m of the
        // centre line, past the start and at most 1 m beyond the finish. It also adds them to
        // `placed`.
        const auto onCourse = [&](const auto& objects, std::size_t atLeast, const char* kind) {
            EXPECT_GE(objects.size(), atLeast) << kind;
            for (const auto* o : objects) {
                const Vector3 at = o->transform().position();
                EXPECT_TRUE(std::abs(at.x) <= 9.0f && at.z > startZ && at.z <= finishZ + 1.0f) << kind << " at " << at.x << ", " << at.z;
                // Decided at compile time for each kind: only types that convert to
                // IChunkActivatable are looked up in the chunks, and the others are checked for
                // position alone.
                if constexpr (std::is_convertible_v<decltype(o), const IChunkActivatable*>) {
                    EXPECT_TRUE(chunked.count(o)) << kind << " at z " << at.z << " is in no chunk";
                }
                ++placed;
            }
        };
        // One-time coins are left out, so they cannot help to reach the count of 200.
        std::vector<CoinPickup*> repeatable;
        for (CoinPickup* coin : FindObjectsOfType<CoinPickup>())
            if (!coin->IsOneTime())
                repeatable.push_back(coin);
        onCourse(repeatable, 200, "repeatable coin");
        onCourse(FindObjectsOfType<GemPickup>(), 3, "gem");
        onCourse(FindObjectsOfType<Ring>(), 4, "ring");
        onCourse(FindObjectsOfType<BoostRamp>(), 3, "boost ramp");
        onCourse(FindObjectsOfType<AcceleratorPlatform>(), 2, "accelerator platform");
        onCourse(FindObjectsOfType<Water>(), 1, "pond");
        onCourse(FindObjectsOfType<Chasm>(), 1, "chasm");
        onCourse(FindObjectsOfType<BreakablePropBehavior>(), 24, "crate or fence");
        onCourse(FindObjectsOfType<SolidBreakableBehavior>(), 3, "plank wall");
        // Exactly one wall is required, and a fatal check guards the front() below. The wall is
        // not added to `placed`.
        const std::vector<FinishWall*> finish = FindObjectsOfType<FinishWall>();
        ASSERT_EQ(finish.size(), 1u);
        EXPECT_NEAR(finish.front()->transform().position().z, finishZ, 0.5f) << "the wall stands at the finish point";
        // The minimums above add up to 241, so this total asks for at least ten objects more than
        // they do, of whatever kind.
        EXPECT_GT(placed, 250);
    }
}

TEST(CourseObjects, RepeatableCoinsArePaidWithTheRewardAndComeBackAfterTheReset)
{
    // Five coins on the centre line at z 70, 74, 78, 82 and 86, all past the landing point at z
    // 53, so the car rolls through each of them.
    std::vector<Object> row;
    for (int i = 0; i < 5; ++i)
        row.push_back({"Coin", 0.0f, 70.0f + 4.0f * i});
    BootedGame game([&](GameContent& c) { AddToFirstLevel(c, row); });
    const int coinsBefore = CurrencyController::Get(CurrencyType::Coins);

    const Played first = PlayFullPull(game);
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(Count(first, CourseEventKind::CoinTaken), 5);
    EXPECT_EQ(RunCoinsController::Amount(), 5);
    EXPECT_EQ(HudCoins(), "5");
    // Nothing reached the wallet yet: repeatable coins are paid with the reward, which has them.
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), coinsBefore);
    // Read before the restart, which pays this amount into the wallet and clears the run's coins.
    const int firstReward = game.Game().RunReward();

    game.Game().RestartRun();
    // Thirty ticks for the reset to finish before the wallet, the run's coins and the pickups are
    // looked at.
    game.RunFor(0.5);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), coinsBefore + firstReward);
    EXPECT_EQ(RunCoinsController::Amount(), 0);
    for (CoinPickup* coin : FindObjectsOfType<CoinPickup>())
        EXPECT_FALSE(coin->IsCollected());

    const Played second = PlayFullPull(game);
    EXPECT_EQ(Count(second, CourseEventKind::CoinTaken), 5) << "the coins are back for the next run";
    EXPECT_EQ(RunCoinsController::Amount(), 5);
}

TEST(CourseObjects, OneTimeCoinAndGemArePaidAtOnceOnceAndStayTakenAfterARestartOfTheGame)
{
    // Declared outside both games so that it outlives them: the two boots share this directory,
    // which is what makes the second one a restart of the same save.
    Platform::Testing::TempDir data;
    const std::vector<Object> objects = {
        {"Coin", 0.0f, 70.0f, 0.0f, {}, [](CourseFile::Placement& p) { OneTime(p, "bonus", 7); }},
        {"Gem", 0.0f, 80.0f, 0.0f, {}, [](CourseFile::Placement& p) { OneTime(p, "gem_a", 2); }},
        // The run then fails in a chasm: what was taken is kept.
        {"Chasm", 0.0f, 100.0f, -0.5f, Vector3{12.0f, 3.0f, 4.0f}, {}},
    };
    int coinsAfterFirst = 0, gemsAfterFirst = 0;
    {
        BootedGame game([&](GameContent& c) {
            // BootedGame has already pointed the data path at its own fresh directory when it
            // calls this, and it creates the engine only afterwards. Overriding the path here
            // therefore makes the whole boot use the shared directory.
            PersistentData::SetPath(data.Path());
            AddToFirstLevel(c, objects);
        });
        const int coins = CurrencyController::Get(CurrencyType::Coins);
        const int gems = CurrencyController::Get(CurrencyType::Gems);
        int coinsAtTheGem = -1;
        // Used as a probe only: it always returns false, so the run goes on to the chasm. The coin
        // stands at z 70 and the gem at z 80, so on the first frame with more gems the wallet must
        // already hold the coin's 7. The value -1 means the gem has not been seen yet.
        const Played played = PlayFullPull(game, [&] {
            if (coinsAtTheGem < 0 && CurrencyController::Get(CurrencyType::Gems) > gems)
                coinsAtTheGem = CurrencyController::Get(CurrencyType::Coins);
            return false;
        });
        ASSERT_TRUE(played.finished);
        EXPECT_EQ(coinsAtTheGem, coins + 7) << "the one-time coin reached the wallet when it was taken";
        EXPECT_EQ(Count(played, CourseEventKind::ChasmFailed), 1);
        EXPECT_LT(game.Player().transform().position().z, 110.0f) << "the chasm ended the run";
        EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), gems + 2) << "the gem stays after the failed run";
        EXPECT_EQ(RunCoinsController::Amount(), 0);
        EXPECT_EQ(RunCoinsController::DisplayAmount(), 7) << "shown with the run, not paid with it";
        EXPECT_EQ(HudCoins(), "7");
        // Taken before RestartRun pays it. The wallet then has to show the 7 from the pickup and
        // the reward as separate sums, which would expose a one-time coin paid twice.
        const int reward = game.Game().RunReward();
        game.Game().RestartRun();
        game.RunFor(0.5);
        EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), coins + 7 + reward);
        coinsAfterFirst = CurrencyController::Get(CurrencyType::Coins);
        gemsAfterFirst = CurrencyController::Get(CurrencyType::Gems);
        // Saved while the first game is still alive; the closing brace then destroys it, so the
        // second boot starts from what is on disk.
        SaveController::Save(true, false);
    }
    BootedGame again([&](GameContent& c) {
        PersistentData::SetPath(data.Path());
        AddToFirstLevel(c, objects);
    });
    ASSERT_EQ(CurrencyController::Get(CurrencyType::Coins), coinsAfterFirst);
    for (CoinPickup* coin : FindObjectsOfType<CoinPickup>())
        EXPECT_TRUE(coin->IsCollected()) << "a one-time coin stays taken on its level";
    // Driving over the same spots again must raise no pickup events and add no gems, so the taken
    // state holds in play as well as in the flag.
    const Played played = PlayFullPull(again);
    EXPECT_EQ(Count(played, CourseEventKind::CoinTaken), 0);
    EXPECT_EQ(Count(played, CourseEventKind::GemTaken), 0);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), gemsAfterFirst);
}

TEST(CourseObjects, ARingAndABoostRampAddSpeedOnceAsTheCarPasses)
{
    // The speed where the car passes z 110, with the course bare and with the objects.
    const auto speedPast = [](const std::vector<Object>& objects, Played* played) {
        // Each call boots its own game, so the three measurements share no state and differ only
        // in the objects on the course.
        BootedGame game([&](GameContent& c) { AddToFirstLevel(c, objects); });
        PlayerController& player = game.Player();
        float speed = -1.0f;
        *played = PlayFullPull(game, [&] {
            // Keeps the speed of the first frame at or past z 110, and the probe then ends the
            // run, so `finished` is normally false here. A car that never gets that far leaves -1,
            // which the check on the bare course rejects.
            if (speed < 0.0f && player.transform().position().z >= 110.0f)
                speed = player.Speed();
            return speed >= 0.0f;
        });
        return speed;
    };
    Played bare, ring, ramp;
    const float base = speedPast({}, &bare);
    ASSERT_GT(base, 5.0f);
    const float ringed = speedPast({{"Ring", 0.0f, 100.0f, 1.0f, {}, [](CourseFile::Placement& p) { p.boost = 4.0f; }}}, &ring);
    EXPECT_EQ(Count(ring, CourseEventKind::RingBoost), 1);
    // With a bare speed of 11 m/s, for example, the ringed car has to pass z 110 at between 10.5 +
    // 4 and 11.5 + 4, that is 14.5 to 15.5 m/s.
    EXPECT_NEAR(ringed - base, 4.0f, 0.5f) << "the ring adds its speed along the motion";
    const float ramped = speedPast({{"BoostRamp", 0.0f, 95.0f, 0.0f, {}, [](CourseFile::Placement& p) { p.boost = 3.0f; }}}, &ramp);
    EXPECT_EQ(Count(ramp, CourseEventKind::RampBoost), 1) << "one entry, however many of the car's colliders";
    EXPECT_GT(ramped - base, 0.5f) << "the ramp pushes while the car is on it";
}

TEST(CourseObjects, SoftBreakablesBurstAsTheCarDrivesThrough)
{
    // The first crate and the fence stand on or near the centre line the car follows. The crate at
    // x 6 shows that a prop bursts from contact and not merely because the car passes its z.
    BootedGame game([](GameContent& c) { AddToFirstLevel(c, {{"Crate", 0.0f, 75.0f}, {"Fence", 0.3f, 90.0f}, {"Crate", 6.0f, 95.0f}}); });
    const Played played = PlayFullPull(game);
    EXPECT_EQ(Count(played, CourseEventKind::PropBurst), 2) << "the two on the line, not the one 6 m aside";
    game.Game().RestartRun();
    game.RunFor(0.5);
    EXPECT_EQ(Count(PlayFullPull(game), CourseEventKind::PropBurst), 2) << "whole again after the reset";
}

TEST(CourseObjects, ASolidWallStopsASlowCarAndGivesWayToAFastOne)
{
    {
        // At 11 m/s the wall holds: an ordinary collision.
        BootedGame game([](GameContent& c) { AddToFirstLevel(c, {{"SolidWall", 0.0f, 80.0f}}); });
        const Played played = PlayFullPull(game);
        EXPECT_EQ(Count(played, CourseEventKind::PropBreakThrough), 0);
        EXPECT_FALSE(FindObjectOfType<SolidBreakableBehavior>()->IsBroken());
        // The wall stands at z 80, so a car that ended short of it was held and did not slip past.
        EXPECT_LT(game.Player().transform().position().z, 80.0f);
    }
    // A platform before it takes the car past the wall's 20 m/s: it breaks through at a quarter.
    BootedGame game([](GameContent& c) {
        // The platform stands after the landing point at z 53, so the car is rolling when it gets
        // the boost: about 11 m/s plus 14 makes roughly 25, above the 20 needed.
        AddToFirstLevel(c, {{"AcceleratorPlatform", 0.0f, 66.0f, 0.0f, {}, [](CourseFile::Placement& p) { p.boost = 14.0f; }},
                            {"SolidWall", 0.0f, 80.0f}});
    });
    PlayerController& player = game.Player();
    float before = 0.0f, after = -1.0f;
    // A handler of the test's own, next to the one in PlayFullPull, because the speed after the
    // break has to be read during the event, before later frames change it. The event's value
    // carries the speed before the hit.
    auto token = CourseEvents::OnEvent().Add([&](const CourseEvent& e) {
        if (e.kind == CourseEventKind::PropBreakThrough) {
            before = e.value;
            after = player.Speed();
        }
    });
    const Played played = PlayFullPull(game);
    // This event source is reached without the game object, and the handler refers to locals of
    // this test, so it is removed explicitly.
    CourseEvents::OnEvent().Remove(token);
    EXPECT_EQ(Count(played, CourseEventKind::PlatformBoost), 1);
    ASSERT_EQ(Count(played, CourseEventKind::PropBreakThrough), 1);
    EXPECT_GE(before, 20.0f);
    // A car that hits at 24 m/s, for example, must leave the wall at 6 m/s, give or take 0.05.
    EXPECT_NEAR(after, before * 0.25f, 0.05f);
    EXPECT_GT(player.transform().position().z, 82.0f) << "the car went on through the gap";
}

TEST(CourseObjects, WaterEndsTheRunAfterItsDelayAndMeasuresToTheSplash)
{
    BootedGame game([](GameContent& c) { AddToFirstLevel(c, {{"Water", 0.0f, 90.0f, 0.6f, Vector3{12.0f, 3.0f, 12.0f}, {}}}); });
    PlayerController& player = game.Player();
    // Both start at -1, so a splash that never came is told apart from one at time zero.
    double splashAt = -1.0, finishedAt = -1.0;
    player.OnSplashed.Add([&](Vector3) { splashAt = Time::time(); });
    player.OnRunFinished.Add([&] { finishedAt = Time::time(); });
    const Played played = PlayFullPull(game);
    ASSERT_EQ(Count(played, CourseEventKind::WaterEntered), 1);
    ASSERT_GE(splashAt, 0.0);
    // The delay is 1.5 s, and the tolerance of 1/30 s is two frames at the 60 per second that Tick
    // uses.
    EXPECT_NEAR(finishedAt - splashAt, 1.5, 1.0 / 30.0);
    // To the splash at the pond's near edge (z 84), which the car's nose reaches first.
    EXPECT_NEAR(game.Game().RunDistance() + player.LaunchPosition().z, 83.0f, 2.0f);
}

TEST(CourseObjects, CrossingTheFinishCompletesTheLevelAndOpensTheNext)
{
    struct Case {
        const char* name;
        float boost; // m/s added by a platform before the wall
    };
    // The slow case also checks the coins and the reward; the fast one checks that a car at more
    // than 60 m/s does not pass through the wall unnoticed.
    for (const Case& c : {Case{"rolling", 0.0f}, Case{"at top speed", 90.0f}}) {
        SCOPED_TRACE(c.name);
        BootedGame game([&](GameContent& content) {
            std::vector<Object> objects = {{"FinishWall", 0.0f, 120.0f}};
            if (c.boost > 0.0f)
                objects.push_back({"AcceleratorPlatform", 0.0f, 66.0f, 0.0f, {}, [&](CourseFile::Placement& p) { p.boost = c.boost; }});
            else // two coins before the wall and three the car rolls through after it
                for (float z : {100.0f, 104.0f, 124.0f, 128.0f, 132.0f})
                    objects.push_back({"Coin", 0.0f, z});
            AddToFirstLevel(content, objects);
            // Comes after AddToFirstLevel, so that the second level shares the course with the
            // wall on it.
            AddSecondLevel(content);
        });
        // Stops as soon as the level counts as complete, which may come some time after the
        // crossing itself: the coins behind the wall at z 120 are picked up in between.
        const Played played = PlayFullPull(game, [&] { return game.Game().Phase() == RunPhase::LevelComplete; });
        ASSERT_TRUE(played.finishReached);
        EXPECT_EQ(Count(played, CourseEventKind::FinishCrossed), 1);
        if (c.boost > 0.0f) {
            EXPECT_GT(played.finishSpeed, 60.0f);
        }
        EXPECT_TRUE(FindObjectOfType<FinishWall>()->IsCrossed());
        ASSERT_EQ(game.Game().Phase(), RunPhase::LevelComplete);
        // Both are read before the continue press, which pays the reward at once: the wallet is
        // compared below with no tick in between.
        const int coins = CurrencyController::Get(CurrencyType::Coins);
        const int reward = game.Game().RunReward();
        if (c.boost == 0.0f) {
            // A coin taken after the crossing is paid with the level's reward like the others.
            EXPECT_EQ(RunCoinsController::Amount(), 5);
            EXPECT_EQ(reward, GameController::ComputeRunReward(game.Game().RunDistance()));
            EXPECT_EQ(FindObjectOfType<UILevelComplete>()->coinsText->text(), "5");
        }

        game.Game().OnLevelCompleteContinuePressed();
        EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), coins + reward);
        // Opening the next level may take some frames, so this waits up to 10 s. Its result is not
        // used, since the two checks that follow report a level that did not open.
        game.RunUntil([&] { return LevelSelectionController::MaxReachedLevelIndex() == 1; }, 10.0);
        EXPECT_EQ(LevelSelectionController::GetSelectedLevelId(), "Level_02");
        EXPECT_EQ(LevelSelectionController::MaxReachedLevelIndex(), 1);
    }
}

} // namespace
