/*
 * Boots the authored content through its loading scene and checks the state that start-up leaves
 * behind. The content's build list tells the engine which scene index 0 is, and a log capture
 * opened before that load collects the messages of the modules. Once the helper has run the engine
 * into the game scene, the result is read from the captured log, the service instances and the
 * persistent scene. Build list and capture both have to be in place before scene 0 is loaded.
 */
#include <gtest/gtest.h>

#include "ContentBoot.h"

#include "content/GameContent.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/HapticService.h"
#include "platform/services/ObjectPoolService.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LogManager.h"

using namespace Kestova;
using namespace Platform;

// The authored loading scene, run the way the game runs it, reaches the game scene with every
// module started in list order, and leaves only the start-up object behind (and the pools of the
// game scene's currency cloud).
TEST(StartupSequence, TheAuthoredLoadingSceneReachesTheGameScene)
{
    // Declared before the engine, so it is destroyed after it and the content is still alive while
    // the engine is torn down.
    auto content = GameContent::Load(GameContent::DefaultDirectory());
    Engine engine;
    engine.Scenes().SetBuildList(content->BuildList());
    LogManager::Capture facade;
    engine.Scenes().LoadScene(0);

    KestovaTest::RunUntilGameScene(engine);
    ASSERT_EQ(engine.Scenes().GetActiveScene()->GetName(), "Game");
    EXPECT_EQ(GameLoading::Live(), nullptr);
    EXPECT_GE(engine.realtimeSinceStartup(), 2.0); // the loading screen's minimum, plus the fade

    std::vector<std::string> initialized;
    // With a start position of 0, rfind can match only at the beginning of the message, so this is
    // a prefix test. Other messages are skipped, and the matches keep the order in which they were
    // logged.
    for (const auto& r : facade.Records())
        if (r.message.rfind("[ProjectInitSettings]: Module \"", 0) == 0)
            initialized.push_back(r.message);
    // Comparing whole vectors pins the order as well as the set: a module that is added, missing,
    // started twice or moved in the list fails here.
    EXPECT_EQ(initialized, (std::vector<std::string>{
                               "[ProjectInitSettings]: Module \"Save Controller\" initialized.",
                               "[ProjectInitSettings]: Module \"Currencies\" initialized.",
                               "[ProjectInitSettings]: Module \"Game Settings\" initialized.",
                               "[ProjectInitSettings]: Module \"PreRunModifiers\" initialized.",
                               "[ProjectInitSettings]: Module \"Tween\" initialized.",
                               "[ProjectInitSettings]: Module \"Pool\" initialized.",
                               "[ProjectInitSettings]: Module \"Audio Controller\" initialized.",
                               "[ProjectInitSettings]: Module \"Haptic\" initialized.",
                               "[ProjectInitSettings]: Module \"Boosters\" initialized.",
                               "[ProjectInitSettings]: Module \"Screen Settings\" initialized.",
                               "[ProjectInitSettings]: Module \"Network Check\" initialized.",
                               "[ProjectInitSettings]: Module \"Dev Panel\" initialized.",
                           }));
    EXPECT_TRUE(facade.Contains(LogLevel::Info, "[Loading]: UMP SDK is missing, skipping task."));
    EXPECT_NE(TweenService::Instance(), nullptr);
    EXPECT_NE(SoundService::Instance(), nullptr);
    EXPECT_NE(HapticService::Instance(), nullptr);
    EXPECT_NE(ObjectPoolService::Instance(), nullptr);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Display::sleepTimeout(), -1);

    auto* initializer = FindObjectOfType<Initializer>();
    ASSERT_NE(initializer, nullptr);
    EXPECT_EQ(initializer->gameObject().scene(), &engine.Scenes().PersistentScene());
    // Besides it only the currency cloud's element pools, which live as long as the game scene's cloud.
    for (GameObject* root : engine.Scenes().PersistentScene().GetRootGameObjects()) {
        // The start-up object is recognised by address, not by name, so a second root with the
        // same name would still have to pass the prefix check below.
        if (root != &initializer->gameObject()) {
            EXPECT_EQ(root->GetName().rfind("CurrencyCloud_", 0), 0u) << root->GetName();
        }
    }
}
