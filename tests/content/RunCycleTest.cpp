// The authored game booted the way the game boots, then one attempt played through the real
// content: a drag on the aim input, the release, the car's run down Level_01, the reward.
#include <gtest/gtest.h>

#include "ContentBoot.h"

#include <cstdio>
#include <cstdlib>

#include "content/GameContent.h"
#include "economy/CurrencyController.h"
#include "economy/upgrades/CarUpgrade.h"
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
#include "platform/physics/Rigidbody.h"
#include "platform/ui/EventSystem.h"
#include "startup/LogManager.h"
#include "support/TempDir.h"

using namespace Kestova;
using namespace Platform;

namespace {

// The game on a fresh data directory, run up to the start of the first attempt.
struct BootedGame {
    Testing::TempDir data;
    std::string previousData = PersistentData::Path();
    std::unique_ptr<GameContent> content = GameContent::Load(GameContent::DefaultDirectory());
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogManager::Capture> facade;
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();

    // `tune` may change the loaded content before anything is built from it.
    template <class F = void (*)(GameContent&)> explicit BootedGame(F tune = [](GameContent&) {})
    {
        PersistentData::SetPath(data.Path());
        tune(*content);
        engine = std::make_unique<Engine>();
        facade = std::make_unique<LogManager::Capture>();
        engine->Scenes().SetBuildList(content->BuildList());
        engine->Scenes().LoadScene(0);
        KestovaTest::RunUntilGameScene(*engine);
        RunFor(0.5); // the level scene arrives and the first attempt is prepared
    }
    ~BootedGame()
    {
        engine.reset();
        PersistentData::SetPath(previousData);
    }

    void RunFor(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
            engine->Tick(1.0 / 60.0);
    }
    // Frames until the condition holds or the time runs out; whether it held.
    template <class F> bool RunUntil(F condition, double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (condition())
                return true;
            engine->Tick(1.0 / 60.0);
        }
        return condition();
    }

    GameController& Game() const { return *GameController::Instance(); }
    PlayerController& Player() const { return *Game().Character(); }
};

// A finger pulls down by `pull` of the drag input's full pull, then lets go.
void DragAndRelease(BootedGame& game, float pull)
{
    auto* input = dynamic_cast<AimDragInput*>(game.Game().AimInput());
    ASSERT_NE(input, nullptr);
    EventSystem* events = EventSystem::EnsureCurrent();
    const Vector2 anchor{Screen::width() * 0.5f, Screen::height() * 0.55f};
    // The input measures its pull in screen pixels of the canvas it sits on; a pull well past
    // the full one is clamped, so a fraction of it is a fraction of the authored maxPullPixels.
    const float pixels = input->maxPullPixels * pull * Screen::height() / 1920.0f;
    events->InjectPointerDown(1, anchor);
    game.engine->Tick(1.0 / 60.0);
    for (int s = 1; s <= 10; ++s) {
        events->InjectPointerMove(1, anchor - Vector2{0.0f, pixels * s / 10.0f});
        game.engine->Tick(1.0 / 60.0);
    }
    events->InjectPointerUp(1, anchor - Vector2{0.0f, pixels});
    game.engine->Tick(1.0 / 60.0);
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
    EXPECT_GE(controller.LevelLength(), 600.0f);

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

// One attempt: pulled to half tension the sling launches at 14 m/s; the car runs a few hundred
// metres down the course, stops, and a restart in the result delay credits the reward at once.
TEST(RunCycle, AnAverageLaunchRunsAFewHundredMetresAndIsPaidOnRestart)
{
    BootedGame game;
    GameController& controller = game.Game();
    PlayerController& player = game.Player();
    ASSERT_TRUE(controller.IsRunnable());
    controller.BeginAimPhase();
    ASSERT_EQ(player.State(), CharacterState::Aiming);
    DragAndRelease(game, 0.5f);
    ASSERT_EQ(player.State(), CharacterState::Launched);
    EXPECT_NEAR(glm::length(player.GetRigidbody()->velocity()), 14.0f, 0.5f);

    bool finished = false;
    player.OnRunFinished.Add([&finished] { finished = true; });
    ASSERT_TRUE(game.RunUntil([&] { return finished; }, 180.0)) << "the car is still going at " << player.Speed() << " m/s";
    const float distance = controller.RunDistance();
    std::printf("[ distance ] %.1f m, reward %d\n", distance, controller.RunReward());
    EXPECT_GT(distance, 200.0f);
    EXPECT_LT(distance, 450.0f) << "an average launch must not reach far towards the finish";
    EXPECT_LT(distance, controller.LevelLength());

    const int wallet = CurrencyController::Get(CurrencyType::Coins);
    const int reward = controller.RunReward();
    EXPECT_EQ(reward, Mathf::RoundToInt(distance)); // 1 coin a metre, no income upgrade, no coins
    game.RunFor(0.3);                                // inside the 0.75 s before the result page
    controller.RestartRun();
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), wallet + reward);
    EXPECT_EQ(player.State(), CharacterState::Idle);
}

// Not a check: prints how far launches of several strengths get with the car's first stage and
// with the line's top stages, for tuning the course (--gtest_also_run_disabled_tests).
TEST(RunCycle, DISABLED_CourseReach)
{
    struct Stage {
        float launchMultiplier, rollingResistance, drag;
    };
    for (Stage stage : {Stage{1.0f, 0.4f, 0.003f}, Stage{1.25f, 0.32f, 0.0025f}, Stage{1.56f, 0.26f, 0.002f}, Stage{2.4f, 0.16f, 0.0015f}}) {
        for (float tension : {0.0f, 0.5f, 1.0f}) {
            BootedGame game([&](GameContent& content) {
                auto car = std::dynamic_pointer_cast<Upgrades::CarUpgrade>(content.upgrades.Find("car_efficiency"));
                car->upgrades[0].rollingResistance = stage.rollingResistance;
                car->upgrades[0].drag = stage.drag;
            });
            auto* sling = dynamic_cast<SlingshotLauncher*>(game.Game().Launcher());
            sling->minForce *= stage.launchMultiplier;
            sling->maxForce *= stage.launchMultiplier;
            game.Game().BeginAimPhase();
            game.Game().Launch(tension, tension, 0.0f);
            bool finished = false;
            game.Player().OnRunFinished.Add([&finished] { finished = true; });
            int frame = 0;
            game.RunUntil(
                [&] {
                    if (std::getenv("KESTOVA_TRACE") && frame++ % std::atoi(std::getenv("KESTOVA_TRACE")) == 0) {
                        const Transform& t = game.Player().transform();
                        std::printf("   t %5.1f  z %6.1f  x %5.1f  y %5.1f  v %5.1f  up.y %4.2f  fwd.x %5.2f  grounded %d\n", frame / 60.0f,
                                    t.position().z, t.position().x, t.position().y, game.Player().Speed(), t.up().y, t.forward().x,
                                    game.Player().IsGrounded());
                    }
                    return finished;
                },
                300.0);
            std::printf("launch x%.2f rr %.2f drag %.4f tension %.1f: %.1f m (z %.1f)\n", stage.launchMultiplier, stage.rollingResistance, stage.drag,
                        tension, game.Game().RunDistance(), game.Player().transform().position().z);
        }
    }
}
