/*
 * Drives SaveManager through loading, queued writes, deletion, copies and cloud reconciliation,
 * and checks both the records in memory and the files left in a temporary directory. Starting
 * files come from FileWith, and StoredValue parses what a write left on disk. FakeCloud parks each
 * download callback until a test calls Answer, so the test decides when and in which order loading
 * goes on. SlowRecordingFs delays writes so that snapshots pile up behind the worker. Queued
 * writes land on another thread, so a test that looks for their result calls WaitForWrites first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <chrono>
#include <thread>

#include "SaveTestSupport.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveManager.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/cloud/ICloudSaveHandler.h"
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

using namespace Kestova;
using namespace Platform;
using SaveTest::TempDir;

namespace {

// Builds the file text by hand: one container "v" whose json is itself an escaped JSON string.
// FileWith(1, 5, 100) gives value 1, lastSavedUnix 100 and saveCount 5. Tests also compare a
// file's text with this result to show that loading left it untouched.
std::string FileWith(int value, int count, std::int64_t time)
{
    return R"({"containers":[{"key":"v","json":"{\"value\":)" + std::to_string(value) + R"(}"}],"lastSavedUnix":)" +
           std::to_string(time) + R"(,"saveCount":)" + std::to_string(count) + "}";
}

// Answers downloads when told to; records uploads.
struct FakeCloud : ICloudSaveHandler {
    // Callbacks still waiting for an answer, by save name; a second request for the same name
    // would replace the first.
    std::map<std::string, DownloadCallback> downloads;
    std::vector<std::string> uploads;
    bool uploadsSucceed = true;
    void Init() override {}
    void Download(const std::string& name, DownloadCallback done) override { downloads[name] = std::move(done); }
    // Notes the name before the result is known, so uploads counts attempts, failed ones included.
    // done runs before this returns, so the manager has the result at once.
    void Upload(const std::string& name, const std::string&, const SaveFileMetadata&, ResultCallback done) override
    {
        uploads.push_back(name);
        done(uploadsSucceed);
    }
    void Delete(const std::string&, ResultCallback done) override { done(true); }
    bool IsAvailable() const override { return true; }
    void Answer(const std::string& name, bool ok, const std::string& json, std::optional<SaveFileMetadata> meta)
    {
        // at() throws when the manager never asked for this name. The callback is taken out of the
        // map before it runs, so each request is answered once and a new request made from inside
        // it would not be erased.
        auto done = std::move(downloads.at(name));
        downloads.erase(name);
        done(ok, json, meta);
    }
};

// Slows every write down a little and notes the value each write of save.save carried.
struct SlowRecordingFs : IFileSystem {
    IFileSystem& inner = FileSystem::Real();
    // Guards writes, because the worker and a synchronous save on the test thread can both end up
    // in WriteAllText.
    std::mutex mutex;
    // Full text of each write in call order, whatever its path.
    std::vector<std::string> writes;
    // Read without the lock, so a test that changes it does so before the manager gets this file
    // system.
    std::chrono::milliseconds delay{2};
    ReadResult ReadAllText(const std::string& p) override { return inner.ReadAllText(p); }
    IoResult WriteAllText(const std::string& p, std::string_view t) override
    {
        std::this_thread::sleep_for(delay);
        {
            std::lock_guard g(mutex);
            writes.emplace_back(t);
        }
        return inner.WriteAllText(p, t);
    }
    bool Exists(const std::string& p) override { return inner.Exists(p); }
    IoResult Delete(const std::string& p) override { return inner.Delete(p); }
    IoResult Move(const std::string& f, const std::string& t) override { return inner.Move(f, t); }
    IoResult Replace(const std::string& f, const std::string& t) override { return inner.Replace(f, t); }
    IoResult SyncDirectory(const std::string& d) override { return inner.SyncDirectory(d); }
    IoResult CreateDirectories(const std::string& d) override { return inner.CreateDirectories(d); }
    ListResult ListDirectory(const std::string& d) override { return inner.ListDirectory(d); }
};

// Returns -1 for text that does not parse as a save file. No test stores -1, so a broken file
// cannot pass for a record holding the default 0.
int StoredValue(const TempDir& dir, const std::string& name = "save")
{
    auto file = SaveFile::FromJson(dir.Read(name + ".save"));
    if (!file)
        return -1;
    file->Init();
    return file->GetSaveObject<SimpleIntSave>("v")->Value();
}

struct SaveManagerFixture : ::testing::Test {
    // Declared before manager and so destroyed after it: the directory is still there while the
    // manager shuts down.
    TempDir dir;
    std::unique_ptr<SaveManager> manager = std::make_unique<SaveManager>(std::make_unique<DefaultSaveWrapper>(&FileSystem::Real(), dir.Path()));
    LogCapture engineLog;
    LogManager::Capture facadeLog;
    std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();
    // Counts runs of the callback given to Init: 1 after a normal load, 0 when loading was ended
    // by ForceCompleteInit.
    int completions = 0;
    // The handler must be set before Init, which is where the downloads are requested. On return
    // loading is still open and waits for cloud->Answer.
    void InitWithCloud(std::vector<std::string> named = {})
    {
        manager->SetCloudHandler(cloud);
        manager->Init("save", named, [this] { ++completions; });
    }
};

} // namespace

TEST_F(SaveManagerFixture, WithoutACloudLoadingEndsInsideInitAndWritesQueueNothing)
{
    manager->Init("save", {}, [this] { ++completions; });
    EXPECT_TRUE(manager->IsSaveLoaded());
    EXPECT_EQ(completions, 1);
    // Changing a record does not mark its file. The first Save therefore writes nothing although
    // the value is already 4; only MarkAllAsDirty makes the second one write.
    manager->GetSaveObject<SimpleIntSave>("v")->SetValue(4);
    manager->Save(); // nothing marked
    manager->WaitForWrites();
    EXPECT_FALSE(dir.Has("save.save"));
    manager->MarkAllAsDirty();
    manager->Save();
    manager->WaitForWrites();
    EXPECT_EQ(StoredValue(dir), 4);
    // The save must be the sole name in the directory, so a finished write leaves no temporary or
    // backup file behind.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.save"});
    EXPECT_TRUE(manager->PendingCloudSync().empty());
    EXPECT_TRUE(facadeLog.Contains(LogLevel::Info, "[Save Manager]: Saved 'save'."));
}

TEST_F(SaveManagerFixture, HeldReportsComeWhenAskedForInQueueOrderOncePerWriteAndOnlyOnceOnDisk)
{
    auto slow = std::make_unique<SlowRecordingFs>();
    manager = std::make_unique<SaveManager>(std::make_unique<DefaultSaveWrapper>(slow.get(), dir.Path()));
    manager->Init("save");
    manager->HoldReports(true);
    std::vector<int> onDisk; // what save.save held at each report
    // Only its address matters: it is the key under which the handler is added and later removed.
    const int owner = 0;
    manager->OnFileWritten.Add([&](const std::string& name) {
        EXPECT_EQ(name, "save");
        onDisk.push_back(StoredValue(dir));
    }, &owner);
    auto* v = manager->GetSaveObject<SimpleIntSave>("v");
    std::vector<std::uint64_t> tickets;
    // Queued faster than the slow disk writes them: the worker passes over most snapshots.
    for (int i = 1; i <= 10; ++i) {
        v->SetValue(i);
        manager->MarkAllAsDirty();
        // The second argument asks for a queued write, so the loop does not wait for the slow
        // disk.
        manager->Save(false, true);
        tickets.push_back(manager->LastQueuedWrite());
    }
    // Gives the worker time to finish some writes at 2 ms or more each. Without finished writes,
    // the check that ReportFinishedWrites stays silent would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    manager->ReportFinishedWrites();
    EXPECT_TRUE(onDisk.empty()) << "a held report came at the controller's update";
    // tickets[3] belongs to the fourth Save, so exactly four reports are due, even if the worker
    // skipped some of those snapshots in favour of a newer one.
    manager->ReportWritesUpTo(tickets[3]);
    ASSERT_EQ(onDisk.size(), 4u);
    manager->WaitForWrites();
    ASSERT_EQ(onDisk.size(), 10u);
    // A skipped snapshot is reported once a newer one has landed, hence "at least": the report for
    // value 3 may find 3 or 10 on disk, but not 2.
    for (int i = 0; i < 10; ++i)
        EXPECT_GE(onDisk[i], i + 1) << "write " << i + 1 << " was reported before it, or a newer one, was on disk";
    EXPECT_EQ(StoredValue(dir), 10);
    // The handler captures the local onDisk by reference and the manager outlives this test body,
    // so it has to be removed here.
    manager->OnFileWritten.RemoveAll(&owner);
}

TEST_F(SaveManagerFixture, RequestsBeforeInitAreRefused)
{
    EXPECT_EQ(manager->GetSaveObject<SimpleIntSave>("v"), nullptr);
    EXPECT_EQ(manager->GetFile("other"), nullptr);
    // Each refused request returns null and logs one error, so two requests give two.
    EXPECT_EQ(engineLog.Count(LogType::Error, "[Save Manager]: Not initialized."), 2);
}

TEST_F(SaveManagerFixture, QueuedSnapshotsLandInOrderAndTheLastOneWins)
{
    auto slow = std::make_unique<SlowRecordingFs>();
    SlowRecordingFs* fs = slow.get();
    manager = std::make_unique<SaveManager>(std::make_unique<DefaultSaveWrapper>(fs, dir.Path()));
    manager->Init("save");
    auto* v = manager->GetSaveObject<SimpleIntSave>("v");
    for (int i = 1; i <= 30; ++i) {
        v->SetValue(i);
        manager->MarkAllAsDirty();
        // Write 15 must neither overtake snapshots still queued before it nor be followed by one
        // of them.
        manager->Save(false, i != 15); // one synchronous write in the middle of the queue
    }
    manager->WaitForWrites();
    EXPECT_EQ(StoredValue(dir), 30);
    int last = 0;
    // The values must rise but need not be consecutive, since the worker may skip snapshots: 1, 6,
    // 15, 30 passes, while 15, 14 fails. Reading without the mutex is fine because WaitForWrites
    // has drained the queue.
    for (const auto& text : fs->writes) {
        auto file = SaveFile::FromJson(text);
        ASSERT_TRUE(file);
        file->Init();
        const int value = file->GetSaveObject<SimpleIntSave>("v")->Value();
        EXPECT_GT(value, last) << "an older snapshot was written after a newer one";
        last = value;
    }
}

TEST_F(SaveManagerFixture, ADeletedFileIsNotBroughtBackByQueuedWrites)
{
    manager->Init("save");
    manager->GetSaveObject<SimpleIntSave>("v")->SetValue(1);
    manager->Save(true);
    // Comes straight after Save, so the write may be waiting, running or done. In each case the
    // file has to be gone once the queue is empty.
    manager->DeleteDefaultFile();
    manager->WaitForWrites();
    EXPECT_FALSE(dir.Has("save.save"));
    manager->Save(true); // no longer a loaded file
    manager->WaitForWrites();
    EXPECT_FALSE(dir.Has("save.save"));
}

TEST_F(SaveManagerFixture, CopiesAndCustomWritesNeitherCountNorLoseUnwrittenChanges)
{
    dir.Write("save.save", FileWith(1, 5, 100));
    manager->Init("save");
    manager->GetSaveObject<SimpleIntSave>("v")->SetValue(2);
    manager->MarkAllAsDirty();
    auto copy = manager->GetDefaultFileCopy();
    EXPECT_EQ(copy->GetSaveObject<SimpleIntSave>("v")->Value(), 2);
    // Taking a copy is not a save, so the count stays at the 5 read from disk.
    EXPECT_EQ(copy->SaveCount(), 5);
    copy->GetSaveObject<SimpleIntSave>("v")->SetValue(9);
    manager->SaveCustom(copy, "copy");
    // Read without WaitForWrites, so SaveCustom must have finished its write when it returns.
    EXPECT_EQ(StoredValue(dir, "copy"), 9);
    EXPECT_EQ(manager->GetSaveObject<SimpleIntSave>("v")->Value(), 2);
    // If the copy or the custom write cleared the mark, the next Save would skip the file and the
    // value 2 would never reach the disk.
    ASSERT_TRUE(manager->DefaultFile()->IsDirty());
    manager->Save();
    manager->WaitForWrites();
    EXPECT_EQ(StoredValue(dir), 2);
    EXPECT_EQ(manager->DefaultFile()->SaveCount(), 6);
}

TEST_F(SaveManagerFixture, ACopyTakenWhileAWriteIsQueuedHoldsTheQueuedSnapshot)
{
    auto slow = std::make_unique<SlowRecordingFs>();
    slow->delay = std::chrono::milliseconds(50);
    manager = std::make_unique<SaveManager>(std::make_unique<DefaultSaveWrapper>(slow.get(), dir.Path()));
    manager->Init("save");
    manager->GetFile("a-first"); // its write, queued ahead, keeps the worker busy
    manager->GetSaveObject<SimpleIntSave>("v")->SetValue(7);
    manager->MarkAllAsDirty();
    manager->Save();
    // The mark is cleared when the snapshot is queued, not when it lands. The copy therefore
    // cannot rely on a clean file matching the disk, where save.save is still waiting behind
    // a-first.
    ASSERT_FALSE(manager->DefaultFile()->IsDirty());
    auto copy = manager->GetDefaultFileCopy();
    EXPECT_EQ(copy->GetSaveObject<SimpleIntSave>("v")->Value(), 7);
    // Save raised the count from 0 to 1 as it took the snapshot, and the copy carries that count.
    EXPECT_EQ(copy->SaveCount(), 1);
    // The wrapper was given a raw pointer to slow, which is destroyed before the fixture's
    // manager. Writes may still be queued here, so the manager has to go first.
    manager.reset();
}

TEST_F(SaveManagerFixture, StartUpReconciliationCases)
{
    struct Case {
        const char* name;
        std::string local;      // "" = no local file
        bool ok;
        std::string cloud;
        std::optional<SaveFileMetadata> cloudMeta;
        int value;              // in use afterwards
        // Whether "save" waits for upload once loading has ended.
        bool queued;
        bool rewritten;         // save.save now holds the cloud copy
    };
    // The save count outranks the time: local 5 saves at 900 loses to cloud 6 at 50, and local 7
    // at 100 beats cloud 6 at 900. A full tie keeps the local file and queues it. A cloud copy
    // that does not read completely, or disagrees with its metadata, is not used, and the local
    // file is not queued either, so start-up sets up no upload over that copy.
    const Case cases[] = {
        {"equal", FileWith(1, 5, 100), true, FileWith(2, 5, 100), SaveFileMetadata(100, 5), 1, true, false},
        {"empty answer, no history", "", true, "", std::nullopt, 0, true, false},
        {"cloud newer by count", FileWith(1, 5, 900), true, FileWith(2, 6, 50), SaveFileMetadata(50, 6), 2, false, true},
        {"local newer", FileWith(1, 7, 100), true, FileWith(2, 6, 900), SaveFileMetadata(900, 6), 1, true, false},
        {"download failed", FileWith(1, 5, 100), false, "", std::nullopt, 1, true, false},
        {"unreadable cloud copy", FileWith(1, 5, 100), true, "{broken", SaveFileMetadata(100, 9), 1, false, false},
        // More saves claimed, but a record does not read: the wallet would fall to 0.
        {"a record of the cloud copy does not read", FileWith(1, 5, 100), true,
         R"({"containers":[{"key":"v","json":"{\"value\":\"lots\"}"}],"lastSavedUnix":200,"saveCount":9})", SaveFileMetadata(200, 9),
         1, false, false},
        {"a record of the cloud copy is not an object", FileWith(1, 5, 100), true,
         R"({"containers":[{"key":"v","json":"7"}],"lastSavedUnix":200,"saveCount":9})", SaveFileMetadata(200, 9), 1, false, false},
        {"metadata count disagrees with the file", FileWith(1, 5, 100), true, FileWith(2, 1, 100), SaveFileMetadata(100, 7), 1, false, false},
        {"metadata time disagrees with the file", FileWith(1, 5, 100), true, FileWith(2, 6, 300), SaveFileMetadata(200, 6), 1, false, false},
        {"cloud newer, no local file", "", true, FileWith(2, 6, 50), SaveFileMetadata(50, 6), 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        if (!c.local.empty())
            d.Write("save.save", c.local);
        auto handler = std::make_shared<FakeCloud>();
        SaveManager m(std::make_unique<DefaultSaveWrapper>(&FileSystem::Real(), d.Path()));
        m.SetCloudHandler(handler);
        int done = 0;
        m.Init("save", {}, [&] { ++done; });
        EXPECT_FALSE(m.IsSaveLoaded());
        handler->Answer("save", c.ok, c.cloud, c.cloudMeta);
        EXPECT_TRUE(m.IsSaveLoaded());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(m.GetSaveObject<SimpleIntSave>("v")->Value(), c.value);
        EXPECT_EQ(m.PendingCloudSync().count("save"), c.queued ? 1u : 0u);
        if (c.rewritten) {
            // Both cases that rewrite the file use a cloud value of 2.
            EXPECT_EQ(StoredValue(d), 2);
            // The local file it replaced is kept for the player.
            EXPECT_EQ(d.Has("save.save.before-cloud"), !c.local.empty());
            if (!c.local.empty()) {
                EXPECT_EQ(d.Read("save.save.before-cloud"), c.local);
            }
        } else if (!c.local.empty()) {
            // A local file that stays in use is not saved again by loading, even when it is queued
            // for upload.
            EXPECT_EQ(d.Read("save.save"), c.local);
        }
    }
}

TEST_F(SaveManagerFixture, ACloudAnswerAfterTheTimeOutIsDiscarded)
{
    dir.Write("save.save", FileWith(1, 5, 100));
    InitWithCloud();
    manager->ForceCompleteInit();
    EXPECT_TRUE(manager->IsSaveLoaded());
    // The address is kept because an equal value alone would not show that the file was left in
    // place and that pointers held by the game still work.
    auto* inUse = manager->GetSaveObject<SimpleIntSave>("v");
    // With 9 saves against 5 this copy would have won had it come in time.
    cloud->Answer("save", true, FileWith(2, 9, 100), SaveFileMetadata(100, 9));
    EXPECT_EQ(manager->GetSaveObject<SimpleIntSave>("v"), inUse);
    EXPECT_EQ(inUse->Value(), 1);
    EXPECT_EQ(dir.Read("save.save"), FileWith(1, 5, 100));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(facadeLog.Contains(LogLevel::Warning,
                                   "[Save Manager]: Cloud sync completed after init timeout — result discarded to avoid overwriting in-use data."));
}

TEST_F(SaveManagerFixture, NamedFilesAreReconciledBeforeLoadingEnds)
{
    dir.Write("extra.save", FileWith(3, 1, 1));
    InitWithCloud({"extra", "more"});
    cloud->Answer("save", true, "", std::nullopt);
    EXPECT_FALSE(manager->IsSaveLoaded());
    cloud->Answer("extra", true, FileWith(4, 2, 1), SaveFileMetadata(1, 2));
    EXPECT_FALSE(manager->IsSaveLoaded());
    cloud->Answer("more", false, "", std::nullopt);
    EXPECT_TRUE(manager->IsSaveLoaded());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->GetSaveObject<SimpleIntSave>("extra", "v")->Value(), 4);
    EXPECT_EQ(StoredValue(dir, "extra"), 4);
    // "save" got an empty answer and "more" a failed download, so both are queued. "extra" took
    // the cloud copy, 2 saves against 1, and has nothing to send.
    EXPECT_EQ(manager->PendingCloudSync(), (std::set<std::string>{"more", "save"}));
}

// After the time-out the game may already hold records of a named file whose answer is still
// out; that answer must not swap the file (and free the records) under it.
TEST_F(SaveManagerFixture, ALateNamedAnswerLeavesANamedFileAlreadyInUse)
{
    // The local file has 4 saves. A cloud count of 8 would normally replace it and 2 would not;
    // the late answer must leave it alone both times.
    for (bool cloudNewer : {true, false}) {
        SCOPED_TRACE(cloudNewer);
        TempDir d;
        d.Write("extra.save", FileWith(3, 4, 1));
        auto handler = std::make_shared<FakeCloud>();
        SaveManager m(std::make_unique<DefaultSaveWrapper>(&FileSystem::Real(), d.Path()));
        m.SetCloudHandler(handler);
        m.Init("save", {"extra"});
        // Answers the default file first, so that "extra" is the one download still out when
        // loading is forced to end.
        handler->Answer("save", true, "", std::nullopt);
        m.ForceCompleteInit();
        auto* inUse = m.GetSaveObject<SimpleIntSave>("extra", "v");
        inUse->SetValue(5);
        m.MarkAllAsDirty();
        handler->Answer("extra", true, FileWith(9, cloudNewer ? 8 : 2, 1), SaveFileMetadata(1, cloudNewer ? 8 : 2));
        ASSERT_EQ(m.GetSaveObject<SimpleIntSave>("extra", "v"), inUse);
        EXPECT_EQ(inUse->Value(), 5);
        // The mark has to survive the late answer, or the value 5 would be missed by the next
        // Save.
        EXPECT_TRUE(m.GetFile("extra")->IsDirty());
        EXPECT_EQ(d.Read("extra.save"), FileWith(3, 4, 1));
        // The answer is still used to decide on the upload: a cloud copy with 8 saves must not be
        // replaced by the older local file, while one with 2 may be.
        EXPECT_EQ(m.PendingCloudSync().count("extra"), cloudNewer ? 0u : 1u);
    }
    EXPECT_EQ(facadeLog.Count(LogLevel::Warning, "[Save Manager]: Cloud sync of 'extra' completed after the file was in use — "
                                                 "result discarded to avoid overwriting in-use data."),
              2);
}

TEST_F(SaveManagerFixture, PendingUploadsGoOnceAndFailuresComeBack)
{
    InitWithCloud();
    cloud->Answer("save", true, "", std::nullopt);
    manager->GetSaveObject<SimpleIntSave>("v")->SetValue(1);
    manager->MarkAllAsDirty();
    manager->Save();
    // The failed attempt is recorded but the name stays pending. The next sync sends it again and
    // clears it, and the third finds nothing to do, which makes two attempts in all.
    cloud->uploadsSucceed = false;
    manager->SyncPendingToCloud();
    EXPECT_EQ(cloud->uploads, std::vector<std::string>{"save"});
    EXPECT_EQ(manager->PendingCloudSync().count("save"), 1u);
    cloud->uploadsSucceed = true;
    manager->SyncPendingToCloud();
    manager->SyncPendingToCloud();
    EXPECT_EQ(cloud->uploads.size(), 2u);
    EXPECT_TRUE(manager->PendingCloudSync().empty());
}

TEST_F(SaveManagerFixture, ASaveThatCouldNotBeReadIsNeitherWrittenNorUploadedOverTheCloudCopy)
{
    // save.save cannot be read (a directory stands there): the session starts empty and holds it.
    std::filesystem::create_directory(dir.File("save.save"));
    InitWithCloud();
    cloud->Answer("save", false, "", std::nullopt); // and the cloud cannot be reached
    ASSERT_TRUE(manager->IsSaveLoaded());
    EXPECT_TRUE(manager->PendingCloudSync().empty()) << "an empty file would replace the cloud copy";
    manager->GetSaveObject<SimpleIntSave>("v")->SetValue(3);
    manager->MarkAllAsDirty();
    manager->Save();
    manager->WaitForWrites();
    manager->SyncPendingToCloud();
    EXPECT_TRUE(cloud->uploads.empty());
    // The directory still standing under the save's name shows that Save did not replace what
    // could not be read.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("save.save")));

    // A newer cloud copy is still used in memory (the held file is not written).
    TempDir d2;
    std::filesystem::create_directory(d2.File("save.save"));
    auto handler = std::make_shared<FakeCloud>();
    SaveManager m(std::make_unique<DefaultSaveWrapper>(&FileSystem::Real(), d2.Path()));
    m.SetCloudHandler(handler);
    m.Init("save");
    // There is no readable local count to compare with, so the cloud copy with 4 saves is taken
    // and its value 8 is used for the session.
    handler->Answer("save", true, FileWith(8, 4, 50), SaveFileMetadata(50, 4));
    EXPECT_EQ(m.GetSaveObject<SimpleIntSave>("v")->Value(), 8);
    EXPECT_TRUE(std::filesystem::is_directory(d2.File("save.save")));
}
