/*
 * Runs SaveController inside a live Engine, with its files in a temporary directory behind a file
 * system that counts writes. Start puts the controller on a new object and launches its loading
 * routine; the tests then change a record, mark the save as required and trigger a write by focus
 * loss, pause, autosave or a direct Save. Writes may happen on a worker thread, so counts are read
 * only after WaitForWrites. Further tests cover a cloud that stays silent, the module's settings
 * and quitting with writes still queued.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "SaveTestSupport.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/PersistenceModules.h"
#include "persistence/SaveController.h"
#include "persistence/SaveInitModule.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/cloud/CloudSaveBehavior.h"
#include "persistence/cloud/ICloudSaveHandler.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"
#include "startup/ModuleFactory.h"

using namespace Kestova;
using namespace Platform;
using SaveTest::TempDir;

namespace {

// A cloud that never answers.
struct SilentCloud : ICloudSaveHandler {
    void Init() override {}
    // The callback is dropped, so a load that waits for the download can end only by its timeout.
    // Upload and Delete do report success at once.
    void Download(const std::string&, DownloadCallback) override {}
    void Upload(const std::string&, const std::string&, const SaveFileMetadata&, ResultCallback done) override { done(true); }
    void Delete(const std::string&, ResultCallback done) override { done(true); }
    bool IsAvailable() const override { return true; }
};

// The component through which the controller discovers the silent cloud; Start puts it on a child
// of the controller's object.
struct SilentCloudBehavior : CloudSaveBehavior {
    std::shared_ptr<ICloudSaveHandler> GetConfiguredHandler() override { return std::make_shared<SilentCloud>(); }
};

// Members are destroyed in reverse order, so the engine goes before fs and dir, and writes
// finished during its shutdown still have a file system and a directory. The raw pointers belong
// to the engine's objects and dangle once the owner is destroyed.
struct Controller : ::testing::Test {
    TempDir dir;
    FaultyFileSystem fs{FileSystem::Real()};
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    GameObject* owner = nullptr;
    SaveController* controller = nullptr;
    // Two captures are needed because messages take two routes: the timeout error arrives in this
    // one, the note about the discovered cloud in the LogManager one.
    LogCapture engineLog;
    LogManager::Capture facadeLog;

    // Runs the controller's loading routine on a fresh object; returns its handle.
    RoutineHandle Start(float autoSaveDelay, bool withCloud = false)
    {
        engine->Tick(0.02);
        owner = GameObject::Create("Initializer");
        // The cloud component must exist before the loading routine starts and looks for it.
        if (withCloud)
            GameObject::Create("SDK", owner)->AddComponent<SilentCloudBehavior>();
        controller = owner->AddComponent<SaveController>(std::make_unique<DefaultSaveWrapper>(&fs, dir.Path()));
        // StartRoutine runs the routine at once up to its first wait. Without a cloud it has
        // nothing to wait for, so loading is finished when Start returns.
        return controller->StartRoutine(controller->InitAsync(autoSaveDelay));
    }
    int Writes() { return fs.CallCount(FileOp::WriteAllText); }
};

} // namespace

TEST_F(Controller, LoadsAtOnceWithoutACloudAndAnswersThroughStatics)
{
    int loaded = 0;
    // Added before Start, because the event fires inside it; a later handler would miss it.
    SaveController::OnSaveLoaded().Add([&] { ++loaded; });
    Start(0);
    EXPECT_EQ(SaveController::Instance(), controller);
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(SaveController::GetSaveObject<SimpleIntSave>("v"), nullptr);
    SaveController::GetSaveObject<SimpleIntSave>("v")->SetValue(3);
    SaveController::MarkAsSaveIsRequired();
    SaveController::Save(false, false);
    // Checked without WaitForWrites: with these arguments the file must be there when Save
    // returns.
    EXPECT_TRUE(dir.Has("save.save"));
    Object::Destroy(owner);
    // Destruction takes effect during a tick, so the statics are checked only after one.
    engine->Tick(0.02);
    EXPECT_EQ(SaveController::Instance(), nullptr);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("v"), nullptr);
    // Handlers must go with the controller. The one added above refers to a local variable and
    // would otherwise outlive it.
    EXPECT_TRUE(SaveController::OnSaveLoaded().Empty());
}

TEST_F(Controller, FocusLossAndPauseInOneFrameWriteADirtyFileOnce)
{
    Start(0);
    fs.ClearCalls();
    SaveController::GetSaveObject<SimpleIntSave>("v")->SetValue(1);
    SaveController::MarkAsSaveIsRequired();
    // Both triggers fall before the next tick. The first takes the pending change, so the second
    // finds nothing left to write.
    engine->SetApplicationFocus(false);
    engine->SetApplicationPause(true);
    engine->Tick(0.02);
    controller->Manager().WaitForWrites();
    EXPECT_EQ(Writes(), 1);
    // Regaining focus or resuming writes nothing.
    SaveController::MarkAsSaveIsRequired();
    // The file was just marked again, so a write would show up here if gaining focus or resuming
    // triggered one.
    engine->SetApplicationFocus(true);
    engine->SetApplicationPause(false);
    engine->Tick(0.02);
    controller->Manager().WaitForWrites();
    EXPECT_EQ(Writes(), 1);
}

TEST_F(Controller, AutosaveRunsOnlyWithAPositiveDelay)
{
    for (float delay : {0.0f, 1.0f}) {
        SCOPED_TRACE(delay);
        Start(delay);
        fs.ClearCalls();
        SaveController::MarkAsSaveIsRequired();
        // With a delay of 1 the autosave falls due once in 1.5 seconds, at about 1.0, and the next
        // would come at 2.0. With a delay of 0 it must not run at all, although a save is pending.
        engine->RunFor(1.5, 0.02);
        controller->Manager().WaitForWrites();
        EXPECT_EQ(Writes(), delay > 0 ? 1 : 0);
        // The controller answers through statics, so the old one has to be gone before the next
        // round creates another.
        Object::Destroy(owner);
        engine->Tick(0.02);
    }
}

TEST_F(Controller, ASilentCloudHoldsLoadingForFifteenSecondsOfRealTime)
{
    RoutineHandle loading = Start(0, true);
    // Until loading ends there is no file to answer from, so callers get null and not an empty
    // record.
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("v"), nullptr);
    engine->SetApplicationFocus(false); // nothing is written before the load has finished
    // 14 seconds stay below the limit of 15; the further 1.5 make 15.5 and pass it.
    engine->RunFor(14.0, 0.1);
    EXPECT_FALSE(controller->Manager().IsSaveLoaded());
    engine->RunFor(1.5, 0.1);
    EXPECT_TRUE(controller->Manager().IsSaveLoaded());
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[Save Controller]: Init timed out after 15s. Falling back to local save."));
    EXPECT_TRUE(facadeLog.Contains(LogLevel::Info, "[Save Controller]: Cloud handler auto-discovered and configured"));
    EXPECT_NE(SaveController::GetSaveObject<SimpleIntSave>("v"), nullptr);
    EXPECT_EQ(Writes(), 0);
    (void)loading;
}

TEST(SaveInitModuleFactory, TheModuleTypeReadsItsSettings)
{
    ModuleFactory factory;
    // Makes the type name "SaveInitModule" known to the factory, which must happen before the JSON
    // is read.
    RegisterPersistenceModules(factory);
    auto settings = factory.FromJson(nlohmann::json::parse(R"({"modules": [
        {"type": "SaveInitModule", "autoSaveDelay": 30, "webGLPrefix": "k", "namedFiles": ["a", "b"]}]})"),
                                     ContentPath("modules.json"));
    auto* module = settings->GetModule<SaveInitModule>();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->ModuleName(), "Save Controller");
    EXPECT_EQ(module->autoSaveDelay, 30.0f);
    EXPECT_EQ(module->webGLPrefix, "k");
    EXPECT_EQ(module->namedFiles, (std::vector<std::string>{"a", "b"}));
    // A number in a list of names is refused with an exception and not converted or skipped.
    EXPECT_THROW(factory.FromJson(nlohmann::json::parse(R"({"modules": [{"type": "SaveInitModule", "namedFiles": [3]}]})"),
                                  ContentPath("modules.json")),
                 ContentError);
}

// The headless runner quits by ending its loop and destroying the engine: writes still queued
// on the worker at that moment must land, the last snapshot last.
TEST_F(Controller, QueuedWritesReachTheDiskWhenTheGameQuits)
{
    // Passes each call on to the real file system but delays writes, so that saves are still
    // queued when the engine is destroyed.
    struct SlowFs : IFileSystem {
        IFileSystem& inner = FileSystem::Real();
        ReadResult ReadAllText(const std::string& p) override { return inner.ReadAllText(p); }
        IoResult WriteAllText(const std::string& p, std::string_view t) override
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return inner.WriteAllText(p, t);
        }
        bool Exists(const std::string& p) override { return inner.Exists(p); }
        IoResult Delete(const std::string& p) override { return inner.Delete(p); }
        IoResult Move(const std::string& f, const std::string& t) override { return inner.Move(f, t); }
        IoResult Replace(const std::string& f, const std::string& t) override { return inner.Replace(f, t); }
        IoResult SyncDirectory(const std::string& d) override { return inner.SyncDirectory(d); }
        IoResult CreateDirectories(const std::string& d) override { return inner.CreateDirectories(d); }
        ListResult ListDirectory(const std::string& d) override { return inner.ListDirectory(d); }
    } slow;
    engine->Tick(0.02);
    owner = GameObject::Create("Initializer");
    // Start is not used here because it would wire in the fixture's file system in place of the
    // slow one.
    controller = owner->AddComponent<SaveController>(std::make_unique<DefaultSaveWrapper>(&slow, dir.Path()));
    controller->StartRoutine(controller->InitAsync(0));
    for (int i = 1; i <= 5; ++i) {
        SaveController::GetSaveObject<SimpleIntSave>("v")->SetValue(i);
        SaveController::MarkAsSaveIsRequired();
        SaveController::Save();
    }
    Application::Quit();
    // Destroying the engine has to wait for the queue. It must also happen inside the test body,
    // because the wrapper refers to slow, a local that is gone before the fixture's own members
    // are destroyed.
    engine.reset();
    auto file = SaveFile::FromJson(dir.Read("save.save"));
    ASSERT_TRUE(file);
    file->Init();
    EXPECT_EQ(file->GetSaveObject<SimpleIntSave>("v")->Value(), 5);
    // Each of the five saves raises the count by one from 0, so 5 together with value 5 identifies
    // the last snapshot.
    EXPECT_EQ(file->SaveCount(), 5);
}
