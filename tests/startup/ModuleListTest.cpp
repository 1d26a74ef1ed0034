/*
 * Tests the module list and the Initializer component that leads the start-up. Modules run as a
 * routine on a behaviour, one at a time and in list order, and write their progress to a shared
 * log with frame numbers. The Initializer test walks through several competing start-up objects:
 * the first to call Init takes charge, and only its destruction lets another one take over.
 * Messages are checked in two places, the LogManager capture and the engine's own log.
 */
#include <gtest/gtest.h>

#include "StartupFixtures.h"
#include "platform/log/Log.h"
#include "startup/Initializer.h"
#include "startup/LogManager.h"
#include "startup/ProjectInitSettings.h"

using namespace Kestova;
using namespace KestovaTest;
using namespace Platform;

namespace {
// Provides a behaviour to run the routine on, with nothing of its own.
struct Runner : Behaviour {};
} // namespace

TEST(ModuleList, RunsModulesOneAfterAnotherAndSkipsEmptySlots)
{
    Engine engine;
    std::vector<std::string> log;
    // A takes two frames and C takes one. A runs from frame 0 to 2, the empty slot costs no frame
    // of its own, and C runs from frame 3 to 4.
    ProjectInitSettings settings({std::make_shared<FramesModule>("A", 2, &log), nullptr, std::make_shared<FramesModule>("C", 1, &log)});
    auto* owner = GameObject::Create("startup");
    auto* runner = owner->AddComponent<Runner>();

    // Must exist before StartRoutine, which runs the routine up to its first wait at once and so
    // already logs the first message.
    LogManager::Capture capture;
    RoutineHandle h = runner->StartRoutine(settings.InitAsync(*owner, *runner));
    // The limit of ten frames keeps a routine that never ends from hanging the test. The log
    // comparison would then fail instead.
    for (int i = 0; i < 10 && engine.Routines().IsRunning(h); ++i)
        engine.Tick(0.016);

    EXPECT_EQ(log, (std::vector<std::string>{"A begins@0", "A ends@2", "C begins@3", "C ends@4"}));
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{
                                      "[ProjectInitSettings]: Initializing module \"A\".",
                                      "[ProjectInitSettings]: Module \"A\" initialized.",
                                      "[ProjectInitSettings]: Module at index 1 is null — slot is empty.",
                                      "[ProjectInitSettings]: Initializing module \"C\".",
                                      "[ProjectInitSettings]: Module \"C\" initialized.",
                                      "[ProjectInitSettings]: All 3 modules initialized.",
                                  }));
    // The one warning is for the empty slot, which is still counted in the total of 3 modules.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    settings.Unload();
    EXPECT_EQ(log.back(), "C unloaded");
}

TEST(ModuleList, EmptyListCompletesAtOnceWithAnError)
{
    Engine engine;
    ProjectInitSettings settings;
    auto* owner = GameObject::Create("startup");
    auto* runner = owner->AddComponent<Runner>();
    LogCapture engineLog;
    RoutineHandle h = runner->StartRoutine(settings.InitAsync(*owner, *runner));
    // No tick has run in between, so the routine must have finished inside StartRoutine without
    // waiting once.
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[ProjectInitSettings]: Modules list is empty."));
}

TEST(ModuleList, GetModuleReturnsTheEarliestOfItsType)
{
    std::vector<std::string> log;
    auto first = std::make_shared<OtherModule>("first", 0, &log);
    auto second = std::make_shared<OtherModule>("second", 0, &log);
    ProjectInitSettings settings({nullptr, std::make_shared<FramesModule>("plain", 0, &log), first, second});
    // The empty slot is passed over, and of the two candidates at indexes 2 and 3 the one at index
    // 2 wins.
    EXPECT_EQ(settings.GetModule<OtherModule>(), first.get());
    EXPECT_EQ(settings.GetModule<FramesModule>()->ModuleName(), "plain");
    // A list with nothing but an empty slot gives null, so callers have to check the result.
    EXPECT_EQ(ProjectInitSettings({nullptr}).GetModule<OtherModule>(), nullptr);
}

TEST(Initializer, InitRunsOnceAndReportsMissingSettings)
{
    Engine engine;
    auto* a = GameObject::Create("first");
    auto* preA = a->AddComponent<CountingPreInit>();
    auto* initA = a->AddComponent<Initializer>();
    auto* b = GameObject::Create("second");
    auto* preB = b->AddComponent<CountingPreInit>();
    auto* initB = b->AddComponent<Initializer>();

    LogManager::Capture facade;
    LogCapture engineLog;
    // The first call claims the start-up. The second returns without touching its own pre-init
    // component, which is why preB stays at 0.
    initA->Init();
    initB->Init();
    EXPECT_EQ(preA->calls, 1);
    EXPECT_EQ(preB->calls, 0);
    EXPECT_TRUE(facade.Contains(LogLevel::Warning, "[Initializer]: EventSystem is not assigned — input may not work."));
    EXPECT_TRUE(facade.Contains(LogLevel::Info, "[Initializer]: Found 1 pre-initializable component(s)."));
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[Initializer]: SDKInitializer is not assigned — consent providers will not be registered."));
    // Init moves the object to the persistent scene, so replacing the loading scene does not
    // destroy the start-up object.
    EXPECT_EQ(a->scene(), &engine.Scenes().PersistentScene());

    // Neither reference is assigned here. Both calls must report that and return, one as an error
    // in the engine log and the other as a warning through LogManager.
    initA->InitModules();
    initA->InitSDKs();
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[Initializer]: InitSettings is not assigned — modules will not be initialized."));
    EXPECT_TRUE(facade.Contains(LogLevel::Warning, "[Initializer]: SDKInitializer is not assigned — SDKs will not be initialized."));
    // The consent data exists even though no SDKInitializer was assigned.
    EXPECT_NE(ConsentData::Instance(), nullptr);

    Object::Destroy(b); // the duplicate going away leaves the running start-up alone
    engine.Tick(0.016);
    EXPECT_TRUE(Initializer::IsInitialized());
    EXPECT_NE(ConsentData::Instance(), nullptr);

    auto* c = GameObject::Create("third");
    auto* preC = c->AddComponent<CountingPreInit>();
    auto* initC = c->AddComponent<Initializer>();
    // The third object already exists but has not called Init, so nothing takes over when the
    // owner goes. The initialised flag and the consent data are both cleared.
    Object::Destroy(a);
    engine.Tick(0.016);
    EXPECT_FALSE(Initializer::IsInitialized());
    EXPECT_EQ(ConsentData::Instance(), nullptr);
    initC->Init(); // a later start-up object may initialise again
    EXPECT_EQ(preC->calls, 1);
}
