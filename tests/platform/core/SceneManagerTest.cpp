/*
 * Loads scenes from a build list by index and by name, and checks what survives, which scene is
 * active and what an async load reports. Accepted requests are carried out by Engine::Tick, so the
 * tests tick before they look at the result.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

using namespace Platform;

namespace {

// The counter is static and outlives any one engine or scene, so a test must reset it before
// counting.
struct Marker : Behaviour {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// The position in this list is the build index: 0 is Loading, 1 is Game and 2 is Level_01.
std::vector<SceneDefinition> BuildList()
{
    return {
        {"Loading", [](Scene&) { GameObject::Create("loader"); }},
        {"Game", [](Scene&) { GameObject::Create("game root")->AddComponent<Marker>(); }},
        {"Level_01", [](Scene&) { GameObject::Create("terrain"); }},
    };
}

} // namespace

TEST(SceneManager, SingleAdditiveAndReloadByIndex)
{
    Engine engine;
    SceneManager& sm = engine.Scenes();
    sm.SetBuildList(BuildList());
    std::vector<std::string> loadedNames;
    sm.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loadedNames.push_back(s.GetName()); });

    sm.LoadScene(0);
    engine.Tick(0.016);
    auto* persistent = GameObject::Create("keeper");
    // Takes the object out of reach of the single load below, which destroys loader but leaves
    // keeper alive.
    sm.DontDestroyOnLoad(persistent);
    Ref<GameObject> keeper(persistent);
    Ref<GameObject> loader(sm.GetActiveScene()->GetRootGameObjects().at(0));

    sm.LoadScene("Game");
    engine.Tick(0.016);
    sm.LoadScene(2, LoadSceneMode::Additive);
    engine.Tick(0.016);
    EXPECT_FALSE(loader);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(sm.sceneCount(), 2);
    EXPECT_EQ(sm.GetActiveScene()->GetName(), "Game"); // additive loads leave the active scene alone
    EXPECT_NE(sm.GetSceneByName("Level_01"), nullptr);

    // The first load of Game already woke one Marker, so the count restarts here to cover the
    // reload alone.
    Marker::awakes = 0;
    // The reload is a single load, so Level_01 goes too and the scene count drops from 2 to 1.
    sm.LoadScene(sm.GetActiveScene()->GetBuildIndex()); // reload
    engine.Tick(0.016);
    EXPECT_EQ(sm.sceneCount(), 1);
    EXPECT_EQ(Marker::awakes, 1);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"Loading", "Game", "Level_01", "Game"}));
}

TEST(SceneManager, AsyncLoadReportsProgressThenCompletes)
{
    Engine engine({.fixedDeltaTime = 0.02, .maximumDeltaTime = 1.0 / 3.0, .asyncLoadFrames = 4});
    SceneManager& sm = engine.Scenes();
    sm.SetBuildList(BuildList());
    auto op = sm.LoadSceneAsync(1);
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->isDone()) {
        engine.Tick(0.016);
        progress.push_back(op->progress());
    }
    // With asyncLoadFrames at 4, each of the first four ticks adds 0.9 / 4 = 0.225. The fifth tick
    // finishes the load and jumps from 0.9 to 1.0.
    const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(progress[i], expected[i]);
    EXPECT_EQ(sm.GetActiveScene()->GetName(), "Game");
}

TEST(SceneManager, UnknownScenesAreRefusedWithAMessage)
{
    Engine engine;
    engine.Scenes().SetBuildList(BuildList());
    LogCapture capture;
    EXPECT_EQ(engine.Scenes().LoadSceneAsync(7), nullptr);
    engine.Scenes().LoadScene("Nowhere");
    // One error comes from the unknown index and one from the unknown name.
    EXPECT_EQ(capture.Count(LogType::Error), 2);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Scene with build index 7 couldn't be loaded because it has not been added to the build list."));
}
