// The authored game booted the way the game boots, then one attempt played through the real
// content: a drag on the aim input, the release, the car's run down Level_01, the reward.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "economy/CurrencyController.h"
#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "game/core/RunCoinsController.h"
#include "game/flow/GameConsts.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/StartPoint.h"
#include "game/launch/AimDragInput.h"
#include "game/launch/SlingshotLauncher.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/io/PersistentData.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/core/Find.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/Terrain.h"
#include "platform/ui/EventSystem.h"
#include "startup/LogManager.h"
#include "support/TempDir.h"

using namespace Kestova;
using namespace Platform;

namespace {

using KestovaTest::BootedGame;
using KestovaTest::DragAndRelease;

// Stage levels of the three upgrade lines (launch power, car, income) for a played run.
struct Lines {
    int launch = 0, car = 0, income = 0;
};

// Gives stage 0 of each line the values of the chosen stage, so a fresh save plays with them.
void OwnStages(GameContent& content, Lines lines)
{
    auto launch = std::dynamic_pointer_cast<Upgrades::LauncherPowerUpgrade>(content.upgrades.Find("car_launcher_power"));
    auto car = std::dynamic_pointer_cast<Upgrades::CarUpgrade>(content.upgrades.Find("car_efficiency"));
    auto income = std::dynamic_pointer_cast<Upgrades::IncomeMultiplierUpgrade>(content.upgrades.Find("car_income"));
    ASSERT_TRUE(launch && car && income);
    launch->upgrades[0].bonusPercent = launch->upgrades.at(lines.launch).bonusPercent;
    car->upgrades[0].grip = car->upgrades.at(lines.car).grip;
    car->upgrades[0].rollingResistance = car->upgrades.at(lines.car).rollingResistance;
    car->upgrades[0].drag = car->upgrades.at(lines.car).drag;
    income->upgrades[0].bonusPercent = income->upgrades.at(lines.income).bonusPercent;
}

struct RunResult {
    float launchSpeed = 0.0f, distance = 0.0f, z = 0.0f, topSpeed = 0.0f, longestOnRoof = 0.0f;
    int reward = 0;
    bool finished = false, reachedFinish = false;
};

// One attempt launched straight from the controller (no drag gesture), played to its end.
RunResult PlayRun(Lines lines, float tension, float side, bool trace = false)
{
    BootedGame game([&](GameContent& content) { OwnStages(content, lines); });
    RunResult result;
    PlayerController& player = game.Player();
    game.Game().BeginAimPhase();
    game.Game().Launch(tension, tension, side);
    result.launchSpeed = glm::length(player.GetRigidbody()->velocity());
    player.OnRunFinished.Add([&result] { result.finished = true; });
    player.OnFinishReached.Add([&result](Vector3) { result.reachedFinish = true; });
    int frame = 0;
    float onRoof = 0.0f;
    game.RunUntil(
        [&] {
            const Transform& t = player.transform();
            result.topSpeed = std::max(result.topSpeed, player.Speed());
            onRoof = t.up().y < 0.2f ? onRoof + 1.0f / 60.0f : 0.0f;
            result.longestOnRoof = std::max(result.longestOnRoof, onRoof);
            if (trace && frame % 30 == 0)
                std::printf("   t %5.1f  z %6.1f  x %5.1f  y %5.1f  v %5.1f  up.y %5.2f  grounded %d\n", frame / 60.0f, t.position().z,
                            t.position().x, t.position().y, player.Speed(), t.up().y, player.IsGrounded());
            ++frame;
            return result.finished;
        },
        300.0);
    result.distance = game.Game().RunDistance();
    // Nothing in the level reports the finish crossing yet, so the reach is also measured.
    result.reachedFinish = result.reachedFinish || result.distance >= game.Game().LevelLength();
    result.z = player.transform().position().z;
    result.reward = game.Game().RunReward();
    return result;
}

// A comma list of numbers from the environment, or the fallback.
std::vector<float> EnvList(const char* name, std::vector<float> fallback)
{
    const char* text = std::getenv(name);
    if (!text)
        return fallback;
    std::vector<float> values;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        values.push_back(std::stof(item));
    return values;
}

} // namespace

TEST(RunCycle, TheGameBootsIntoTheFirstLevelWithTheCarInTheSling)
{
    BootedGame game;
    SceneManager& scenes = game.engine->Scenes();
    ASSERT_EQ(scenes.GetActiveScene()->GetName(), "Game");
    Scene* level = scenes.GetSceneByName("Level_01");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(game.log->Count(LogType::Error), 0) << "no error during the start";

    GameController& controller = game.Game();
    ASSERT_TRUE(controller.IsRunnable());
    ASSERT_TRUE(controller.IsLevelReady());
    EXPECT_GE(controller.LevelLength(), 300.0f);

    PlayerController& player = game.Player();
    EXPECT_EQ(player.State(), CharacterState::Idle);
    EXPECT_EQ(player.gameObject().layer(), GameConsts::PlayerLayer);
    const StartPoint* start = controller.LevelScene()->GetStartPoint();
    ASSERT_NE(start, nullptr);
    // One metre behind the start, on the ground (the rest pose of the aim).
    const Vector3 offset = player.transform().position() - start->transform().position();
    EXPECT_NEAR(offset.z, -1.0f, 0.05f);
    EXPECT_NEAR(offset.x, 0.0f, 0.05f);

    auto* sling = dynamic_cast<SlingshotLauncher*>(controller.Launcher());
    ASSERT_NE(sling, nullptr) << "the default set-up launches from the slingshot";
    EXPECT_EQ(sling->LoadedTarget(), player.RopePoint());
    EXPECT_NE(sling->LoadedTarget(), nullptr);
    EXPECT_EQ(controller.AimInput()->Type(), AimInputType::Drag);
}

// One attempt: pulled to three quarters the sling launches at 17 m/s; the car runs a few hundred
// metres down the course, stops, and a restart in the result delay credits the reward at once.
TEST(RunCycle, AnAverageLaunchRunsAFewHundredMetresAndIsPaidOnRestart)
{
    BootedGame game;
    GameController& controller = game.Game();
    PlayerController& player = game.Player();
    ASSERT_TRUE(controller.IsRunnable());
    controller.BeginAimPhase();
    ASSERT_EQ(player.State(), CharacterState::Aiming);
    DragAndRelease(game, 0.75f);
    ASSERT_EQ(player.State(), CharacterState::Launched);
    EXPECT_NEAR(glm::length(player.GetRigidbody()->velocity()), 17.0f, 0.5f);

    bool finished = false;
    player.OnRunFinished.Add([&finished] { finished = true; });
    ASSERT_TRUE(game.RunUntil([&] { return finished; }, 180.0)) << "the car is still going at " << player.Speed() << " m/s";
    const float distance = controller.RunDistance();
    std::printf("[ distance ] %.1f m, reward %d\n", distance, controller.RunReward());
    EXPECT_GT(distance, 110.0f);
    EXPECT_LT(distance, 250.0f) << "an average launch must not reach far towards the finish";
    EXPECT_LT(distance, controller.LevelLength());

    const int wallet = CurrencyController::Get(CurrencyType::Coins);
    const int reward = controller.RunReward();
    // 1 coin a metre (no income upgrade) and the repeatable coins picked up on the way.
    EXPECT_GT(RunCoinsController::Amount(), 10) << "the line of coins on the centre of the landing slope";
    EXPECT_EQ(reward, Mathf::RoundToInt(distance) + RunCoinsController::Amount());
    game.RunFor(0.3);                                // inside the 0.75 s before the result page
    controller.RestartRun();
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), wallet + reward);
    EXPECT_EQ(player.State(), CharacterState::Idle);
}

// The shape of the progression on the real course: with no upgrades the pull decides the reach
// (a drag-limited course would give every pull the same distance) yet even a full pull falls
// short of the finish, which the top stages pass.
TEST(RunCycle, ThePullMattersAndTheFinishNeedsTheUpgrades)
{
    const RunResult weak = PlayRun({}, 0.4f, 0.0f);
    const RunResult full = PlayRun({}, 1.0f, 0.0f);
    const RunResult top = PlayRun({12, 12, 0}, 1.0f, 0.0f);
    std::printf("[ reach ] weak %.1f m, full %.1f m, top stages %.1f m\n", weak.distance, full.distance, top.distance);
    ASSERT_TRUE(weak.finished && full.finished && top.finished);
    EXPECT_GT(full.distance, 1.3f * weak.distance) << "a full pull must go clearly further than a weak one";
    EXPECT_FALSE(full.reachedFinish) << "the first car must not reach the finish";
    EXPECT_TRUE(top.reachedFinish) << "the top stages must pass the finish";
    EXPECT_LT(full.longestOnRoof, 1.0f);
    EXPECT_LT(top.longestOnRoof, 1.0f) << "the strongest launch lands on its wheels";
}

// Level 1 is walled in where its ground ends: a car thrown at the end or over a bank at full speed
// stays on the terrain and its run ends, instead of dropping off the edge and falling for ever.
TEST(RunCycle, TheFirstCourseIsClosedAtItsEndAndSides)
{
    struct Case {
        const char* name;
        Vector3 from;     // x, height above the ground, z
        Vector3 velocity; // m/s
    };
    for (const Case& c : {Case{"the end", {0.0f, 1.0f, 690.0f}, {0.0f, 2.0f, 45.0f}},
                          Case{"the left side", {-12.0f, 1.0f, 300.0f}, {-45.0f, 10.0f, 5.0f}},
                          Case{"the right side", {12.0f, 1.0f, 200.0f}, {50.0f, 12.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        BootedGame game;
        PlayerController& player = game.Player();
        game.Game().BeginAimPhase();
        game.Game().Launch(0.5f, 0.5f, 0.0f);
        ASSERT_EQ(player.State(), CharacterState::Launched);
        const Terrain* terrain = FindObjectOfType<Terrain>();
        ASSERT_NE(terrain, nullptr);
        Vector3 at{c.from.x, 0.0f, c.from.z};
        auto ground = [terrain](Vector3 p) { return terrain->GetPosition().y + terrain->SampleHeight(p); };
        at.y = ground(at) + c.from.y;
        player.transform().SetPosition(at);
        player.GetRigidbody()->SetVelocity(c.velocity);
        bool finished = false;
        player.OnRunFinished.Add([&finished] { finished = true; });
        float farthestZ = 0.0f, widestX = 0.0f;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                const Vector3 p = player.transform().position();
                farthestZ = std::max(farthestZ, p.z);
                widestX = std::max(widestX, std::abs(p.x));
                return finished;
            },
            120.0))
            << "the run did not end; the car is at " << player.transform().position().z;
        EXPECT_LT(farthestZ, 718.5f) << "past the end wall";
        EXPECT_LT(widestX, 28.5f) << "past a side wall";
        EXPECT_GT(player.transform().position().y, ground(player.transform().position()) - 2.0f)
            << "the car rests on the ground, not below it";
    }
}

// Not a check: prints how far launches of several strengths and sides get with the upgrade lines
// at several stages, for tuning the course and the stage values (--gtest_also_run_disabled_tests).
// KESTOVA_LINES="launch,car,income;..." picks the stage levels, KESTOVA_TENSIONS and KESTOVA_SIDES
// comma lists the launches, KESTOVA_TRACE=1 prints each run's path.
TEST(RunCycle, DISABLED_CourseReach)
{
    std::vector<Lines> configs{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 4}, {6, 6, 6}, {8, 8, 8}, {9, 9, 9}, {12, 0, 0}, {0, 12, 0}, {12, 12, 12}};
    if (const char* text = std::getenv("KESTOVA_LINES")) {
        configs.clear();
        std::stringstream in(text);
        for (std::string item; std::getline(in, item, ';');) {
            Lines lines;
            if (std::sscanf(item.c_str(), "%d,%d,%d", &lines.launch, &lines.car, &lines.income) == 3)
                configs.push_back(lines);
        }
    }
    const std::vector<float> tensions = EnvList("KESTOVA_TENSIONS", {0.4f, 0.6f, 0.75f, 0.9f, 1.0f});
    const std::vector<float> sides = EnvList("KESTOVA_SIDES", {-0.15f, 0.0f, 0.15f});
    const bool trace = std::getenv("KESTOVA_TRACE") != nullptr;
    for (Lines lines : configs)
        for (float tension : tensions)
            for (float side : sides) {
                const RunResult r = PlayRun(lines, tension, side, trace);
                std::printf("lines %2d/%2d/%2d tension %.2f side %+.2f: launch %4.1f m/s  %6.1f m (z %6.1f) top %4.1f m/s reward %5d%s%s%s\n",
                            lines.launch, lines.car, lines.income, tension, side, r.launchSpeed, r.distance, r.z, r.topSpeed, r.reward,
                            r.reachedFinish ? "  FINISH" : "", r.longestOnRoof > 1.0f ? "  ON ROOF" : "", r.finished ? "" : "  (still going)");
            }
}
