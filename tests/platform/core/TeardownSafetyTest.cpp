/*
 * Puts the engine through failing callbacks, failing builders and objects that act during their
 * own destruction, then checks that it still works. The small behaviours provoke one situation
 * each or count what happened, and LogCapture shows that exceptions were reported and not passed
 * on. Destroy and scene requests take effect in a later Tick, while DestroyImmediate acts inside
 * the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/log/Log.h"

using namespace Platform;

// Game code that throws or fights back while objects go must never leave the engine in a state
// it cannot recover from: half-destroyed objects, builds that never close, freed behaviours in
// the dispatch lists, stale scene requests.

namespace {

struct ThrowsOnDestroy : Behaviour {
    void OnDestroy() override { throw std::runtime_error("boom"); }
};
// destroyed must point at a live counter before the object goes, since OnDestroy writes through it
// unconditionally.
struct CountsDestroy : Behaviour {
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};
struct Fallback : Behaviour {
    void OnApplicationPause(bool) override {}
};
// Switches another component on from within OnDisable. When both sit on one object, that happens
// in the middle of the object's teardown.
struct HandsOver : Behaviour {
    Fallback* fallback = nullptr;
    void OnDisable() override { fallback->SetEnabled(true); }
};
// Adds its mark to a shared string on waking, so the string spells out the wake order. log may
// stay null when a test only needs a component that can wake.
struct Order : Behaviour {
    std::string* log = nullptr;
    std::string mark;
    void Awake() override
    {
        if (log)
            *log += mark;
    }
};

} // namespace

TEST(TeardownSafety, AThrowingCallbackDoesNotStopTheTeardown)
{
    // Declared before the engine, so it is destroyed after it and the counter is still there for
    // callbacks during engine teardown.
    int destroyed = 0;
    LogCapture capture;
    Engine engine;
    engine.Scenes().SetBuildList({{"A",
                                   [&](Scene&) {
                                       auto* go = GameObject::Create("a");
                                       go->AddComponent<ThrowsOnDestroy>();
                                       go->AddComponent<CountsDestroy>()->destroyed = &destroyed;
                                   }},
                                  {"B", [](Scene&) {}}});
    auto* go = GameObject::Create("go");
    // The throwing component is added ahead of the counting one, so the count shows that the
    // exception did not keep the other callback from running.
    go->AddComponent<ThrowsOnDestroy>();
    go->AddComponent<CountsDestroy>()->destroyed = &destroyed;
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    engine.Tick(0.02);
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);

    engine.Scenes().LoadScene(0);
    engine.Tick(0.02);
    engine.Scenes().LoadScene(1); // unloading A throws inside its teardown
    EXPECT_NO_THROW(engine.Tick(0.02));
    // The first count came from the destroyed object and the second from the one in scene A.
    EXPECT_EQ(destroyed, 2);
    ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->GetName(), "B");
    EXPECT_NE(GameObject::Create("after"), nullptr);
    // One message for each ThrowsOnDestroy destroyed so far: the one on go and the one in scene A.
    EXPECT_EQ(capture.Count(LogType::Error, "Exception in OnDestroy: boom"), 2);
}

TEST(TeardownSafety, AThrowingBuilderStillClosesTheBuild)
{
    LogCapture capture;
    Engine engine;
    engine.Scenes().SetBuildList({{"Broken", [](Scene&) {
                                       // Made before the throw so that the scene is left partly
                                       // built; it still counts as loaded afterwards.
                                       GameObject::Create("made first");
                                       throw std::runtime_error("bad course");
                                   }}});
    engine.Scenes().LoadScene(0);
    EXPECT_NO_THROW(engine.Tick(0.02));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Building scene 'Broken' failed: bad course"));
    Prefab broken{"broken", [](GameObject&) { throw std::runtime_error("no mesh"); }};
    // A builder that throws does not cost the caller the instance: the object made so far is
    // returned.
    EXPECT_NE(Instantiate(broken), nullptr);
    EXPECT_FALSE(engine.Constructing());
    auto* later = GameObject::Create("later")->AddComponent<Order>();
    EXPECT_TRUE(later->IsAwake()); // nothing waits for a build that never ends
    EXPECT_EQ(engine.Scenes().SceneForNewObjects().GetName(), "Broken"); // loaded, as far as it got
}

TEST(TeardownSafety, NothingComesAliveOnAnObjectBeingDestroyed)
{
    Engine engine;
    auto* go = GameObject::Create("switch");
    auto* fallback = go->AddComponent<Fallback>();
    // Starts disabled, so the one thing that tries to switch it on is HandsOver, during
    // destruction.
    fallback->SetEnabled(false);
    go->AddComponent<HandsOver>()->fallback = fallback;
    engine.Tick(0.02);
    Object::Destroy(go);
    engine.Tick(0.02);
    EXPECT_EQ(engine.PhaseListSize(4), 0u); // the pause list holds no freed behaviour
    // Sends the pause callback after the object is gone; a freed component left on the list would
    // be called here.
    engine.SetApplicationPause(true);

    LogCapture capture;
    auto* t = GameObject::Create("t");
    Ref<Transform> transformRef(&t->transform());
    // A transform cannot be destroyed apart from its object. The request is turned down with a
    // warning and the reference stays valid.
    Object::Destroy(&t->transform());
    engine.Tick(0.02);
    EXPECT_TRUE(transformRef);
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
}

TEST(TeardownSafety, StaleAndRepeatedUnloadRequestsAreHarmless)
{
    LogCapture capture;
    Engine engine;
    engine.Scenes().SetBuildList({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
    engine.Scenes().LoadScene(0);
    engine.Tick(0.02);
    engine.Scenes().LoadScene(1, LoadSceneMode::Additive);
    engine.Tick(0.02);
    Scene* a = engine.Scenes().GetSceneByName("A");
    Scene* b = engine.Scenes().GetSceneByName("B");
    // Carrying out both requests would leave no scene at all, so the check for the last loaded
    // scene has to hold when a request runs, not just when it is made.
    engine.Scenes().UnloadSceneAsync(a);
    engine.Scenes().UnloadSceneAsync(b); // both accepted while two are loaded; only one may run
    for (int i = 0; i < 4; ++i)
        engine.Tick(0.02);
    EXPECT_EQ(engine.Scenes().sceneCount(), 1);
    ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);

    engine.Scenes().LoadScene(0, LoadSceneMode::Additive);
    engine.Tick(0.02);
    engine.Scenes().UnloadSceneAsync(engine.Scenes().GetSceneByName("A"));
    // The newly loaded scene is also called A. The older request was for the previous one and must
    // not unload its namesake, so one scene named A remains.
    engine.Scenes().LoadScene(0); // single load: the scene asked for goes before the request runs
    for (int i = 0; i < 4; ++i)
        engine.Tick(0.02);
    EXPECT_EQ(engine.Scenes().sceneCount(), 1);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->GetName(), "A");
}

TEST(TeardownSafety, EnginesMayEndInAnyOrder)
{
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    first.reset(); // the reset idiom ends the older engine while the newer one lives
    // Ending the older engine must not clear or redirect the current one, and objects can still be
    // created in it.
    EXPECT_EQ(Engine::Current(), second.get());
    EXPECT_NE(GameObject::Create("x"), nullptr);
    second.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(TeardownSafety, APredicateThatDestroysObjectsAtOnceLeavesTheOtherRoutinesRunning)
{
    struct Host : Behaviour {
        int ticks = 0;
        GameObject* victim = nullptr;
        Routine Kill()
        {
            co_await WaitUntil([this] {
                // Frees the victim and its routine from inside a predicate, while the wait is
                // being evaluated. Returning true ends the wait, so the victim is not destroyed
                // twice.
                Object::DestroyImmediate(victim);
                return true;
            });
        }
        Routine Count()
        {
            while (true) {
                ++ticks;
                co_await WaitForNextFrame();
            }
        }
    };
    Engine engine;
    auto* victim = GameObject::Create("victim");
    auto* victimHost = victim->AddComponent<Host>();
    // The start order matters: the victim's routine comes before Kill and the counter's after it.
    // Removing an earlier entry during the pass could make the scheduler skip a later one.
    victimHost->StartRoutine(victimHost->Count());
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->victim = victim;
    host->StartRoutine(host->Kill());
    auto* counter = GameObject::Create("counter")->AddComponent<Host>();
    counter->StartRoutine(counter->Count());
    engine.Tick(0.02);
    engine.Tick(0.02);
    // One count from StartRoutine and one from each of the two ticks; a skipped frame would leave
    // it at 2.
    EXPECT_EQ(counter->ticks, 3);
}

TEST(TeardownSafety, APrefabBuiltInsideASceneWakesInCreationOrder)
{
    std::string log;
    Engine engine;
    // log and mark are set after AddComponent, so Awake has to wait for the end of the build;
    // otherwise it would find a null log and write nothing.
    Prefab prefab{"p", [&](GameObject& root) {
                      auto* o = root.AddComponent<Order>();
                      o->log = &log;
                      o->mark = "P";
                  }};
    engine.Scenes().SetBuildList({{"S", [&](Scene&) {
                                       auto* first = GameObject::Create("1")->AddComponent<Order>();
                                       first->log = &log;
                                       first->mark = "1";
                                       // A build nested in the scene's build. If its end woke the
                                       // prefab at once, the log would read P12; waiting for the
                                       // outer build gives 1P2.
                                       Instantiate(prefab);
                                       auto* last = GameObject::Create("2")->AddComponent<Order>();
                                       last->log = &log;
                                       last->mark = "2";
                                   }}});
    engine.Scenes().LoadScene(0);
    engine.Tick(0.02);
    EXPECT_EQ(log, "1P2");
}
