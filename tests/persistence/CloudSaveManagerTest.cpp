/*
 * Checks how a CloudSaveManager settles a local save against a cloud copy, and how it uploads and
 * deletes, against an in-memory handler that answers inside the call. The fixture installs that
 * handler before each test and keeps a pointer to it, so a test sets the next answer on the
 * handler, calls the manager and inspects the outcome straight away. Results come back through
 * callbacks, through the handler's record of calls and through two log captures: one for engine
 * errors, one for the facade's messages.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "persistence/SaveFile.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/cloud/CloudSaveManager.h"
#include "persistence/cloud/ICloudSaveHandler.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {
namespace {

// Answers every call at once with what the test set up, and records what it was given.
struct FakeHandler : ICloudSaveHandler {
    bool available = true;
    bool throwOnCall = false;
    int inits = 0;
    // Success flag handed to each callback. Download passes json and metadata along even when this
    // is false, which lets a test prove that the manager ignores them after a failed download.
    bool answer = true;
    std::string json;
    std::optional<SaveFileMetadata> metadata;
    // One entry per request, such as "upload save", added before any throw, so a call that blows
    // up is still listed. Init is counted in inits instead.
    std::vector<std::string> calls;
    std::string uploadedJson;
    SaveFileMetadata uploadedMetadata;

    void Init() override { ++inits; }
    void Download(const std::string& name, DownloadCallback done) override
    {
        calls.push_back("download " + name);
        // Thrown before done runs, so the manager has to complete the caller itself. Upload covers
        // the opposite order.
        if (throwOnCall)
            throw std::runtime_error("backend blew up");
        done(answer, json, metadata);
    }
    void Upload(const std::string& name, const std::string& text, const SaveFileMetadata& m, ResultCallback done) override
    {
        calls.push_back("upload " + name);
        uploadedJson = text;
        uploadedMetadata = m;
        if (throwOnCall) {
            done(answer); // answers, then throws: the caller must still hear exactly once
            throw std::runtime_error("backend blew up");
        }
        done(answer);
    }
    void Delete(const std::string& name, ResultCallback done) override
    {
        calls.push_back("delete " + name);
        done(answer);
    }
    bool IsAvailable() const override { return available; }
};

// Save text with one container, "k", whose payload is JSON inside a JSON string, hence the escaped
// quotes. FileText(100, 5, 1) gives
// {"containers":[{"key":"k","json":"{\"value\":1}"}],"lastSavedUnix":100,"saveCount":5}. Key order
// and the lack of spaces matter, because the upload test compares this text exactly with what the
// manager sends.
std::string FileText(std::int64_t time, std::int32_t count, int value)
{
    return R"({"containers":[{"key":"k","json":"{\"value\":)" + std::to_string(value) + R"(}"}],"lastSavedUnix":)" +
           std::to_string(time) + R"(,"saveCount":)" + std::to_string(count) + "}";
}

// Builds the file by parsing rather than by saving, so its time and count are exactly the
// arguments.
std::shared_ptr<SaveFile> File(std::int64_t time, std::int32_t count, int value)
{
    std::shared_ptr<SaveFile> file = SaveFile::FromJson(FileText(time, count, value));
    file->Init();
    return file;
}

class CloudSaveManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeHandler> handler = std::make_shared<FakeHandler>();
    CloudSaveManager manager;
    Platform::LogCapture engineLog;
    LogManager::Capture facadeLog;

    void SetUp() override { manager.SetHandler(handler); }

    // Works only because the fake answers synchronously: the lambda writes to locals of this
    // function. The count catches a missing or a repeated callback, and value_or keeps a missing
    // one from dereferencing an empty optional.
    CloudSyncResult SyncFromCloud(const std::shared_ptr<SaveFile>& local)
    {
        std::optional<CloudSyncResult> result;
        int calls = 0;
        manager.SyncFromCloud("save", local, [&](const CloudSyncResult& r) {
            result = r;
            ++calls;
        });
        EXPECT_EQ(calls, 1);
        return result.value_or(CloudSyncResult{});
    }
};

// The save count decides first and the timestamp only breaks a tie: cloud {50, 6} beats local
// {900, 5}, while {101, 5} beats {100, 5}. A full tie keeps the local file. Without a usable cloud
// copy, or with zero metadata on both sides, the result is NoConflict and nothing is logged.
TEST_F(CloudSaveManagerTest, MergeRuleOnLocalAndCloudMetadata)
{
    using R = CloudConflictResolution;
    const std::string newerCloud = "[Cloud Save]: Cloud save 'save' is newer. ";
    const std::string newerLocal = "[Cloud Save]: Local save 'save' is newer. ";
    struct Case {
        const char* name;
        // An empty value makes the test pass a null SaveFile, not a file with zero metadata.
        std::optional<SaveFileMetadata> local; // nothing: no local file
        bool downloaded;
        bool cloudText;                         // the answer carries a save text
        std::optional<SaveFileMetadata> cloud;
        R resolution;
        bool cloudWins;
        std::string log;                        // the facade message, "" for none
    };
    const Case cases[] = {
        {"equal copies keep local", SaveFileMetadata{100, 5}, true, true, SaveFileMetadata{100, 5}, R::LocalPreferred,
         false, newerLocal},
        {"more cloud saves win over a later local time", SaveFileMetadata{900, 5}, true, true,
         SaveFileMetadata{50, 6}, R::CloudPreferred, true, newerCloud},
        {"equal counts: later cloud time wins", SaveFileMetadata{100, 5}, true, true, SaveFileMetadata{101, 5},
         R::CloudPreferred, true, newerCloud},
        {"equal counts: earlier cloud time loses", SaveFileMetadata{100, 5}, true, true, SaveFileMetadata{99, 5},
         R::LocalPreferred, false, newerLocal},
        {"fewer cloud saves lose whatever the time", SaveFileMetadata{1, 5}, true, true, SaveFileMetadata{9999, 4},
         R::LocalPreferred, false, newerLocal},
        {"fresh local, empty answer", SaveFileMetadata{0, 0}, true, false, std::nullopt, R::NoConflict, false, ""},
        {"saved local, empty answer", SaveFileMetadata{100, 5}, true, false, std::nullopt, R::NoConflict, false, ""},
        {"failed download is no cloud copy", SaveFileMetadata{100, 5}, false, true, SaveFileMetadata{200, 9},
         R::NoConflict, false, ""},
        {"text without metadata, saved local", SaveFileMetadata{100, 5}, true, true, std::nullopt, R::LocalPreferred,
         false, newerLocal},
        {"text without metadata, fresh local", SaveFileMetadata{0, 0}, true, true, std::nullopt, R::NoConflict, false,
         ""},
        {"only a local timestamp counts as history", SaveFileMetadata{5, 0}, true, true, SaveFileMetadata{5, 0},
         R::LocalPreferred, false, newerLocal},
        {"no local file, any cloud save wins", std::nullopt, true, true, SaveFileMetadata{1, 1}, R::CloudPreferred,
         true, newerCloud},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so the comparison at the end sees this row's messages alone.
        LogManager::Capture log;
        // Local files hold value 1 and cloud texts value 2, so the value read back tells which
        // copy was chosen.
        auto local = c.local ? File(c.local->timestampUnix, c.local->saveCount, 1) : nullptr;
        handler->answer = c.downloaded;
        // Text without metadata still says count 7 inside, above the local 5, yet local is
        // expected to win: the decision rests on the metadata the handler passes, not on the
        // counters in the text.
        handler->json = c.cloudText && c.cloud ? FileText(c.cloud->timestampUnix, c.cloud->saveCount, 2)
                        : c.cloudText          ? FileText(7, 7, 2)
                                               : "";
        handler->metadata = c.cloud;

        CloudSyncResult result = SyncFromCloud(local);
        // Holds for the failed download too, since that counts as having no cloud copy rather than
        // as a failed sync.
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.resolution, c.resolution);
        EXPECT_EQ(result.localMetadata, c.local.value_or(SaveFileMetadata{}));
        if (c.cloudWins) {
            // Asserted because the lines below dereference it; a null here ends the whole test,
            // remaining rows included.
            ASSERT_TRUE(result.resolvedSave);
            EXPECT_NE(result.resolvedSave, local);
            EXPECT_EQ(result.resolvedSave->GetSaveObject<SimpleIntSave>("k")->value, 2) << "the cloud's own data";
            EXPECT_FALSE(result.resolvedSave->IsDirty());
        } else {
            EXPECT_EQ(result.resolvedSave, local);
        }
        // Metadata that arrives with a failed download, {200, 9} in that row, must not leak into
        // the result.
        if (!c.downloaded || !c.cloudText)
            EXPECT_FALSE(result.cloudMetadata);
        else
            EXPECT_EQ(result.cloudMetadata, c.cloud);

        std::vector<std::string> expected;
        // A side without metadata is logged as default metadata, as in the row with no local file.
        if (!c.log.empty())
            expected.push_back(c.log + "Local: " + c.local.value_or(SaveFileMetadata{}).ToString() +
                               ", Cloud: " + c.cloud.value_or(SaveFileMetadata{}).ToString());
        EXPECT_EQ(log.Messages(), expected);
    }
    EXPECT_EQ(engineLog.Count(Platform::LogType::Error), 0);
}

TEST_F(CloudSaveManagerTest, ANewerCloudCopyThatDoesNotParseLeavesTheLocalFile)
{
    auto local = File(100, 5, 1);
    handler->json = "{\"containers\":[";
    // Count 6 beats the local 5, so the cloud would win, but its text is cut off. Unlike a failed
    // download, this is reported as SyncFailed with success false.
    handler->metadata = SaveFileMetadata{200, 6};
    CloudSyncResult result = SyncFromCloud(local);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.resolution, CloudConflictResolution::SyncFailed);
    EXPECT_EQ(result.resolvedSave, local);
    ASSERT_EQ(engineLog.Count(Platform::LogType::Error), 1);
    EXPECT_TRUE(engineLog.Entries()[0].message.starts_with("[Cloud Save]: Failed to parse cloud save for 'save': "))
        << engineLog.Entries()[0].message;
    // Something must follow the prefix, namely a reason, whose wording is left open.
    EXPECT_GT(engineLog.Entries()[0].message.size(), std::string("[Cloud Save]: Failed to parse cloud save for 'save': ").size());
    EXPECT_EQ(local->GetSaveObject<SimpleIntSave>("k")->value, 1);
}

TEST_F(CloudSaveManagerTest, WithoutAnAvailableHandlerEverythingCompletesAtOnceAndNothingIsSent)
{
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "unavailable handler" : "no handler");
        // A separate manager, because the fixture's own already has a handler installed.
        CloudSaveManager unconfigured;
        if (installed) {
            handler->available = false;
            unconfigured.SetHandler(handler);
        }
        EXPECT_FALSE(unconfigured.IsConfigured());
        LogManager::Capture log;
        auto local = File(100, 5, 1);

        std::optional<CloudSyncResult> result;
        unconfigured.SyncFromCloud("save", local, [&](const CloudSyncResult& r) { result = r; });
        ASSERT_TRUE(result) << "synchronous";
        EXPECT_TRUE(result->success);
        // LocalUnchanged sets "no cloud in use" apart from NoConflict, where the cloud was asked
        // and had nothing usable.
        EXPECT_EQ(result->resolution, CloudConflictResolution::LocalUnchanged);
        EXPECT_EQ(result->resolvedSave, local);
        EXPECT_EQ(result->localMetadata, SaveFileMetadata(100, 5));

        // Optionals, so that a callback that never ran fails the checks below: an empty optional
        // does not equal false.
        std::optional<bool> uploaded, deleted;
        unconfigured.SyncToCloud("save", local, [&](bool ok) { uploaded = ok; });
        unconfigured.DeleteCloud("save", [&](bool ok) { deleted = ok; });
        EXPECT_EQ(uploaded, false);
        EXPECT_EQ(deleted, false);
        // The exact list also shows that the skipped download and delete log nothing here.
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"[Cloud Save]: Handler not configured, skipping cloud upload"});
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Cloud Save]: Handler not configured, skipping cloud upload"));
    }
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(CloudSaveManagerTest, UploadSendsTheLastFlushedStateWithItsMetadata)
{
    // SetUp installed the handler, and installing it initialises it once.
    EXPECT_EQ(handler->inits, 1);
    auto local = File(100, 5, 1);
    // Changes only the object in memory. The upload must still carry value 1, and the file must
    // stay dirty so that the change remains due for a later save.
    local->GetSaveObject<SimpleIntSave>("k")->value = 9;
    local->MarkAsDirty();
    std::optional<bool> uploaded;
    manager.SyncToCloud("save", local, [&](bool ok) { uploaded = ok; });
    EXPECT_EQ(uploaded, true);
    EXPECT_EQ(handler->uploadedJson, FileText(100, 5, 1)) << "not flushed for the upload";
    EXPECT_EQ(handler->uploadedMetadata, SaveFileMetadata(100, 5));
    EXPECT_TRUE(local->IsDirty());

    handler->answer = false;
    manager.SyncToCloud("other", local, [&](bool ok) { uploaded = ok; });
    EXPECT_EQ(uploaded, false);
    // A null file is refused before the handler is reached: the error goes to the engine log, and
    // calls below has no third entry.
    manager.SyncToCloud("save", nullptr, [&](bool ok) { uploaded = ok; });
    EXPECT_TRUE(engineLog.Contains(Platform::LogType::Error, "[Cloud Save]: Cannot sync null SaveFile to cloud"));
    EXPECT_EQ(facadeLog.Messages(), (std::vector<std::string>{"[Cloud Save]: Uploaded 'save' successfully",
                                                              "[Cloud Save]: Failed to upload 'other'"}));
    EXPECT_TRUE(facadeLog.Contains(LogLevel::Warning, "[Cloud Save]: Failed to upload 'other'"));
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"upload save", "upload other"}));
}

TEST_F(CloudSaveManagerTest, DeleteReportsItsOutcome)
{
    // A vector rather than a flag, so a repeated callback would show as an extra element.
    std::vector<bool> results;
    manager.DeleteCloud("save", [&](bool ok) { results.push_back(ok); });
    handler->answer = false;
    manager.DeleteCloud("save", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(facadeLog.Messages(), (std::vector<std::string>{"[Cloud Save]: Deleted 'save' from cloud",
                                                              "[Cloud Save]: Failed to delete 'save' from cloud"}));
}

TEST_F(CloudSaveManagerTest, AThrowingHandlerCompletesEachCallOnceAsAFailure)
{
    handler->throwOnCall = true;
    handler->answer = true;
    // Upload answers and then throws, so a manager that also reported the exception would count 2.
    int uploads = 0;
    manager.SyncToCloud("save", File(1, 1, 1), [&](bool) { ++uploads; });
    EXPECT_EQ(uploads, 1);

    auto local = File(100, 5, 1);
    CloudSyncResult result = SyncFromCloud(local);
    EXPECT_TRUE(result.success);
    // A download that throws ends like one that fails: no cloud copy, and the local file stays in
    // use.
    EXPECT_EQ(result.resolution, CloudConflictResolution::NoConflict);
    EXPECT_EQ(result.resolvedSave, local);
}

} // namespace
} // namespace Kestova
