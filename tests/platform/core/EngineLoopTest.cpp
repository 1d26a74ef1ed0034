/*
 * Checks the engine's frame loop: phase order, fixed steps, time scaling, dispatch lists, delayed
 * Start and application events. Behaviours and systems append words to a shared journal, which the
 * fixture points at its own log, and the tests compare the whole sequence. Engines are locals of
 * the test bodies, so they are gone before the fixture clears the pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace Platform;

namespace {

// Valid only between SetUp and TearDown. The callbacks write through it unchecked, so tests that
// use them need the EngineLoopTest fixture.
std::vector<std::string>* journal = nullptr;

struct Recorder : Behaviour {
    void Start() override { journal->push_back("start"); }
    void FixedUpdate() override { journal->push_back("fixed"); }
    void Update() override { journal->push_back("update"); }
    void LateUpdate() override { journal->push_back("late"); }
};

struct RecordingSystem : EngineSystem {
    void FixedStep(float) override { journal->push_back("physics"); }
    void FrameUpdate(float, float) override { journal->push_back("tweens"); }
    void LateFrameUpdate(float, float) override { journal->push_back("cameras"); }
};

// Overrides no phase, so it should take no place in any phase list.
struct Idle : Behaviour {};

// Marks two resume points within a tick: the first after the updates and before the systems'
// FrameUpdate, the second after the cameras.
Routine NextFrameThenEnd()
{
    co_await WaitForNextFrame();
    journal->push_back("routine");
    co_await WaitForEndOfFrame();
    journal->push_back("end of frame");
}

class EngineLoopTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

} // namespace

TEST_F(EngineLoopTest, OneFrameRunsThePhasesInOrder)
{
    Engine engine;
    RecordingSystem system;
    engine.AddSystem(&system);
    auto* recorder = GameObject::Create("recorder")->AddComponent<Recorder>();
    recorder->StartRoutine(NextFrameThenEnd());

    // Exactly one fixed step long, so "fixed" and "physics" appear once each.
    engine.Tick(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "fixed", "physics", "update", "routine", "tweens", "late", "cameras", "end of frame"}));
    // The system is declared after the engine and is destroyed before it, so it has to be
    // unregistered first.
    engine.RemoveSystem(&system);
}

TEST_F(EngineLoopTest, ASystemRemovedDuringAPassNeitherRunsAfterwardsNorMakesTheNextOneMissItsTurn)
{
    struct Named : EngineSystem {
        std::string name;
        std::function<void()> onUpdate;
        void FrameUpdate(float, float) override
        {
            journal->push_back(name);
            if (onUpdate)
                onUpdate();
        }
    };
    Engine engine;
    Named a, b, c;
    a.name = "a", b.name = "b", c.name = "c";
    // If removal closed the gap at once, b would slide into a's place and miss its turn in this
    // pass.
    a.onUpdate = [&] { engine.RemoveSystem(&a); }; // removes itself
    b.onUpdate = [&] { engine.RemoveSystem(&c); }; // removes the one after it
    for (Named* s : {&a, &b, &c})
        engine.AddSystem(s);
    // The first tick logs a and b, and c is removed before its turn. The second logs b alone,
    // whose callback asks again to remove c, by then no longer registered.
    engine.Tick(0.02);
    engine.Tick(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
    engine.RemoveSystem(&b);
}

TEST_F(EngineLoopTest, FixedStepsFollowScaledTime)
{
    struct Case {
        double timeScale;
        int expectedSteps;
    };
    // One real second at scale 0.5 is 0.5 s of game time, or 25 steps of 0.02 s. Sixty additions
    // of 1/60 carry rounding errors, which must not cost a step.
    for (const Case c : {Case{1.0, 50}, Case{0.5, 25}, Case{0.0, 0}, Case{2.0, 100}}) {
        Engine engine;
        engine.timeScale = c.timeScale;
        for (int i = 0; i < 60; ++i)
            engine.Tick(1.0 / 60.0);
        EXPECT_EQ(engine.fixedStepCount, static_cast<std::uint64_t>(c.expectedSteps)) << "time scale " << c.timeScale;
        EXPECT_NEAR(engine.unscaledTime, 1.0, 1e-9);
        EXPECT_NEAR(engine.time, c.timeScale, 1e-9);
    }
}

TEST_F(EngineLoopTest, TimersOfTheFixedStepLastWholeSteps)
{
    // Float settings sit a hair off their decimal value; that must neither add nor drop a step.
    struct Case {
        float seconds;
        int steps;
    };
    Engine engine;
    // Part steps round up: 0.41 / 0.02 is 20.5 and gives 21. But 0.4f is slightly more than 0.4,
    // and a plain ceiling would make it 21 instead of 20. Zero and negative times give no step,
    // and huge ones stop at a value that fits an int.
    for (const Case c : {Case{0.4f, 20}, Case{3.0f, 150}, Case{0.41f, 21}, Case{0.02f, 1}, Case{0.001f, 1}, Case{0.0f, 0},
                         Case{-1.0f, 0}, Case{1e30f, 2000000000}})
        EXPECT_EQ(Time::FixedStepsFor(c.seconds), c.steps) << c.seconds << " s";
}

TEST_F(EngineLoopTest, SlowFrameIsCappedByTheMaximumDelta)
{
    Engine engine;
    // Only scaled time is capped, at a third of a second; the unscaled delta and the real time
    // keep the full second.
    engine.Tick(1.0);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    EXPECT_EQ(engine.fixedStepCount, 16u); // floor((1/3) / 0.02)
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

TEST_F(EngineLoopTest, FixedUpdateSeesTheFixedDelta)
{
    struct Probe : Behaviour {
        float seen = 0;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    Engine engine;
    auto* probe = GameObject::Create("p")->AddComponent<Probe>();
    // Long enough for two fixed steps. Time::deltaTime() reads 0.02 inside them and must be back
    // at the frame's 0.05 afterwards.
    engine.Tick(0.05);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST_F(EngineLoopTest, OnlyBehavioursThatOverrideAPhaseAreDispatched)
{
    Engine engine;
    for (int i = 0; i < 100; ++i)
        GameObject::Create("idle")->AddComponent<Idle>();
    GameObject::Create("busy")->AddComponent<Recorder>();
    engine.Tick(0.02);
    EXPECT_EQ(engine.PhaseListSize(0), 1u); // fixed
    EXPECT_EQ(engine.PhaseListSize(1), 1u); // update
    EXPECT_EQ(engine.PhaseListSize(2), 1u); // late
}

TEST_F(EngineLoopTest, StartRunsOnceBeforeTheFirstUpdateAndWaitsWhileDisabled)
{
    Engine engine;
    auto* go = GameObject::Create("r");
    auto* recorder = go->AddComponent<Recorder>();
    // Disabled before its first tick, so Start is held back rather than lost.
    recorder->SetEnabled(false);
    engine.Tick(0.01);
    EXPECT_TRUE(log.empty());
    recorder->SetEnabled(true);
    engine.Tick(0.01); // scaled time reaches 0.02: one fixed step, after Start
    engine.Tick(0.01);
    // The tick spent disabled still counts towards the fixed step, which is why "fixed" comes in
    // the first enabled tick; the last one reaches only 0.03 and adds none.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "fixed", "update", "late", "update", "late"}));
}

TEST_F(EngineLoopTest, FocusAndPauseReachLiveBehaviours)
{
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    };
    Engine engine;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    // A disabled behaviour hears neither event.
    b->SetEnabled(false);
    int events = 0;
    engine.focusChanged.Add([&](bool) { ++events; });
    engine.SetApplicationFocus(false);
    engine.SetApplicationPause(true);
    EXPECT_EQ(a->seen, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(b->seen.empty());
    // The pause does not raise focusChanged, so the blur is the only event counted.
    EXPECT_EQ(events, 1);
}
