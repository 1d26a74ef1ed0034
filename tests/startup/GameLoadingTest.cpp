/*
 * Boots a real engine with a two-scene build list and follows the start-up sequence from the
 * loading scene until the game scene is active and the loading object is gone. Boot only registers
 * the scene builder and requests scene 0, so the tests tick the engine before they read the
 * pointers in `built`. From there a test ticks frame by frame, steering the run through failing
 * steps, a missing next scene or manual control. Results are read from the recorded screen states,
 * the module log, the captured engine log and the completion counter.
 */
#include <gtest/gtest.h>

#include "StartupFixtures.h"
#include "platform/log/Log.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LoadingTask.h"
#include "startup/LogManager.h"
#include "startup/SDKInitializer.h"
#include "startup/UMPTaskBehavior.h"

using namespace Kestova;
using namespace KestovaTest;
using namespace Platform;

namespace {

// Non-owning pointers into the loading scene, filled while its builder runs. They dangle once the
// loading object is destroyed, and `step` stays null when Boot is called without a step.
struct Built {
    Initializer* initializer = nullptr;
    RecordingGraphics* graphics = nullptr;
    FlakyStep* step = nullptr;
    GameLoading* loading = nullptr;
};

class GameLoadingTest : public ::testing::Test {
protected:
    // Loading scene with a start-up object, an SDK root with one consent task, and the loading
    // object with a recording loading screen; then an empty game scene.
    void Boot(int stepFailures, bool withStep = true, bool withGame = true)
    {
        std::vector<SceneDefinition> list;
        // The builder runs after Boot's parameters may be gone, so the two flags are captured by
        // value. `this` is captured to fill `built` and to hand out `moduleLog`.
        list.push_back({"Loading", [this, stepFailures, withStep](Scene&) {
                            auto* sdkRoot = GameObject::Create("SDK");
                            auto* sdk = sdkRoot->AddComponent<SDKInitializer>();
                            sdkRoot->AddComponent<UMPTaskBehavior>();
                            auto* startup = GameObject::Create("Initializer");
                            if (withStep) {
                                built.step = startup->AddComponent<FlakyStep>();
                                // Set while the scene is still being built, before the sequence
                                // gets to run the step.
                                built.step->failuresLeft = stepFailures;
                            }
                            built.initializer = startup->AddComponent<Initializer>();
                            // A single module that takes three frames, which is why the log of a
                            // clean run reads begin at 3 and end at 6.
                            built.initializer->initSettings = std::make_shared<ProjectInitSettings>(
                                std::vector<std::shared_ptr<InitModule>>{std::make_shared<FramesModule>("M", 3, &moduleLog)});
                            built.initializer->sdkInitializer = sdk;
                            built.initializer->eventSystem = GameObject::Create("EventSystem");
                            auto* loadingObject = GameObject::Create("Loading");
                            built.loading = loadingObject->AddComponent<GameLoading>();
                            built.loading->initializer = built.initializer;
                            auto* screen = GameObject::Create("Screen", loadingObject);
                            screen->SetActive(false); // found even when inactive
                            built.graphics = screen->AddComponent<RecordingGraphics>();
                        }});
        // Without this entry the list ends at index 0, so loading finds no scene to go to next.
        if (withGame)
            list.push_back({"Game", [](Scene&) { GameObject::Create("Game"); }});
        engine.Scenes().SetBuildList(std::move(list));
        // Passing `this` as the owner lets TearDown remove the handler without keeping a token.
        GameLoading::OnLoadingCompleted().Add([this] { ++completions; }, this);
        engine.Scenes().LoadScene(0);
    }

    // The event is reached through a static call and outlives the fixture. A handler left behind
    // would write to the `completions` of a destroyed test.
    void TearDown() override { GameLoading::OnLoadingCompleted().RemoveAll(this); }

    // Ticks until the loading object is gone and the game scene is active, then stores that moment
    // in doneAt. If the limit in unscaled seconds is reached first, doneAt stays 0, which the
    // caller can test for.
    void RunUntilDone(double limit = 30.0)
    {
        while (engine.unscaledTime < limit && !doneAt) {
            engine.Tick(1.0 / 60.0);
            if (!GameLoading::Live() && engine.Scenes().GetActiveScene()->GetName() == "Game")
                doneAt = engine.unscaledTime;
        }
    }

    std::vector<std::string> moduleLog; // before the engine: its teardown unloads the modules
    int completions = 0;
    Engine engine;
    Built built;
    double doneAt = 0.0;
};

} // namespace

TEST_F(GameLoadingTest, RunsTheWholeStartAndKeepsTheScreenForTwoSeconds)
{
    Boot(0);
    engine.Tick(1.0 / 60.0); // the loading scene is built
    RecordingGraphics* graphics = built.graphics;
    ASSERT_NE(graphics, nullptr);
    ASSERT_EQ(graphics->controller, built.loading);
    EXPECT_TRUE(GameLoading::IsActive());
    // The component is destroyed during the run, so the loop watches this reference instead of the
    // raw pointer.
    Ref<RecordingGraphics> graphicsRef(graphics);
    // Taken while the component is alive, so the recorded states can still be read after it has
    // been destroyed.
    auto record = graphics->states;
    while (graphicsRef && engine.unscaledTime < 30.0)
        engine.Tick(1.0 / 60.0);
    const auto& states = *record;
    EXPECT_FALSE(graphicsRef);
    EXPECT_FALSE(GameLoading::IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->GetName(), "Game");
    EXPECT_EQ(moduleLog, (std::vector<std::string>{"M begins@3", "M ends@6"}));
    EXPECT_TRUE(GameLoading::Tasks().empty());

    ASSERT_GE(states.size(), 4u);
    EXPECT_FLOAT_EQ(states[0].progress, 0.0f); // the one step: 0 of 1
    EXPECT_EQ(states[0].message, "Checking connection..");
    EXPECT_FLOAT_EQ(states[1].progress, 0.1f);
    EXPECT_EQ(states[1].message, "Loading..");
    const auto& last = states.back();
    EXPECT_FLOAT_EQ(last.progress, 1.0f);
    EXPECT_EQ(last.message, "Completed");
    // The scene load starts at the first state past 0.1; the screen stays 2 s from there.
    double loadStart = 0.0;
    for (const auto& s : states)
        if (s.progress > 0.1f + 1e-6f) {
            // The first state past 0.1 comes one frame after the load begins, so one frame is
            // taken off. A state recorded at 1.0 s gives a start of about 0.983 s, and the last
            // state must then come at about 2.983 s or later.
            loadStart = s.realtime - 1.0 / 60.0;
            break;
        }
    // The first two states and the last one have fixed values checked above. Those in between
    // belong to the scene load, which is mapped to the range 0.2 to 0.9.
    for (std::size_t i = 2; i + 1 < states.size(); ++i) {
        EXPECT_GE(states[i].progress, 0.2f);
        EXPECT_LE(states[i].progress, 0.9f + 1e-6f);
    }
    EXPECT_GE(last.realtime - loadStart, 2.0 - 1e-6);
}

TEST_F(GameLoadingTest, FailingStepWaitsForRetryAndRunsAgain)
{
    // Two failures need three runs: the first run and the first retry fail, the second retry
    // succeeds.
    Boot(2);
    // Half a second of frames shows that the step is not repeated by itself: runs stays at 1 until
    // RetryConnection is called.
    for (int i = 0; i < 30; ++i)
        engine.Tick(1.0 / 60.0);
    ASSERT_NE(built.step, nullptr);
    EXPECT_EQ(built.step->runs, 1);
    EXPECT_EQ(built.graphics->errors, std::vector<std::string>{"No connection"});
    EXPECT_TRUE(moduleLog.empty()); // nothing goes on behind a failed step

    built.loading->RetryConnection();
    for (int i = 0; i < 5; ++i)
        engine.Tick(1.0 / 60.0);
    EXPECT_EQ(built.step->runs, 2);
    built.loading->RetryConnection();
    RunUntilDone();
    EXPECT_EQ(built.step->runs, 3);
    EXPECT_GT(doneAt, 0.0);
}

TEST_F(GameLoadingTest, MissingFirstSceneIsReportedAndLoadingStillFinishes)
{
    // Capturing starts before Boot so that nothing logged during start-up is missed.
    LogCapture engineLog;
    Boot(0, false, false);
    engine.Tick(1.0 / 60.0);
    // The cap of 400 frames, about 6.7 s, turns a loading screen that never closes into a failed
    // check instead of a hang.
    for (int i = 0; i < 400 && GameLoading::Live(); ++i)
        engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[Loading]: First scene is missing!"));
    EXPECT_EQ(GameLoading::Live(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(GameLoadingTest, ManualControlHoldsTheScreenAndWarnsOnce)
{
    Boot(0, false);
    engine.Tick(1.0 / 60.0);
    // The flag can be set only after the first tick, because the loading object does not exist
    // before the scene is built.
    built.loading->useManualControl = true;
    LogCapture engineLog;
    // Twenty seconds is far beyond the usual two-second hold, so a screen still alive here is held
    // by the flag alone.
    for (int i = 0; i < 60 * 20; ++i)
        engine.Tick(1.0 / 60.0);
    EXPECT_NE(GameLoading::Live(), nullptr);
    // The count must be exactly 1: the message may not repeat on each frame spent waiting.
    EXPECT_EQ(engineLog.Count(LogType::Error, "[Loading]: Seems like you forget to call MarkAsReadyToHide method to finish the loading process."), 1);
    GameLoading::MarkAsReadyToHide();
    engine.Tick(1.0 / 60.0);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(GameLoading::Live(), nullptr);
}
