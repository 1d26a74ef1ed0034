// The start-up reconciliation of the default save file, end to end: a SaveController on real
// files in a temporary directory, the web handler found on an SDK child object, a loopback
// backend, and an engine on a simulated clock (so "15 s" costs a few hundred fast frames).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "CloudTestServer.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveController.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/User.h"
#include "persistence/cloud/WebCloudSaveBehavior.h"
#include "persistence/cloud/WebCloudSaveHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {
namespace {

using Testing::CloudTestServer;
using Testing::ClosedPort;

// The path names the hash of the user id "player 1", never the id.
const std::string CloudTarget = "/api/users/" + User::Sha256Hex("player 1") + "/saves/save";

std::string FileText(std::int64_t time, std::int32_t count, int value)
{
    return R"({"containers":[{"key":"k","json":"{\"value\":)" + std::to_string(value) + R"(}"}],"lastSavedUnix":)" +
           std::to_string(time) + R"(,"saveCount":)" + std::to_string(count) + "}";
}

std::string CloudBody(const std::string& json, std::int64_t time, std::int32_t count)
{
    return WebCloudSaveHandler::EncodeBody(json, {time, count});
}

// One start of the game: a data directory holding `localText` as save.save (none when empty),
// a backend, and the save controller with the web adapter below it.
class Start {
public:
    CloudTestServer server;
    std::string dir;
    Platform::LogCapture engineLog;
    LogManager::Capture log;
    Platform::Engine engine;
    SaveController* controller = nullptr;
    WebCloudSaveBehavior* adapter = nullptr;

    explicit Start(const std::string& localText, std::string baseUrl = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestova-cloudsync-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            dir = pattern;
        if (!localText.empty())
            std::ofstream(dir + "/save.save", std::ios::binary) << localText;
        User::SetCustomId("player 1");

        auto* root = Platform::GameObject::Create("Initializer");
        controller = root->AddComponent<SaveController>(std::make_unique<DefaultSaveWrapper>(nullptr, dir));
        adapter = Platform::GameObject::Create("SDK", root)->AddComponent<WebCloudSaveBehavior>();
        adapter->baseUrl = baseUrl.empty() ? server.BaseUrl() : baseUrl;
    }
    ~Start()
    {
        User::Reset();
        std::filesystem::remove_all(dir);
    }

    void Begin() { controller->StartRoutine(controller->InitAsync(0.0f)); }

    // Frames of 1/60 s until `done`, with a little real time for the loopback answers.
    void RunUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            engine.Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // The controller's start routine has finished loading and sent its first uploads.
    bool Loaded() { return log.Contains(LogLevel::Info, "[Save Controller]: Save loaded."); }
    WebCloudSaveHandler& Handler() { return static_cast<WebCloudSaveHandler&>(*adapter->GetConfiguredHandler()); }
    void WaitForHandler() { RunUntil([&] { return Handler().PendingCount() == 0; }); }

    std::string Disk()
    {
        controller->Manager().WaitForWrites();
        std::ifstream in(dir + "/save.save", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int Value() { return SaveController::GetSaveObject<SimpleIntSave>("k")->value; }
    std::vector<std::string> Puts() const
    {
        std::vector<std::string> bodies;
        for (const auto& r : server.Requests())
            if (r.method == "PUT" && r.target == CloudTarget)
                bodies.push_back(r.body);
        return bodies;
    }
};

TEST(CloudSync, StartUpReconciliationOfTheDefaultFile)
{
    const std::string local = FileText(900, 5, 1);
    const std::string cloudNewer = FileText(50, 6, 2);
    const std::string kept = "[Save Manager]: Kept local save (local was newer)";
    const std::string loaded = "[Save Manager]: Loaded cloud save (cloud was newer)";
    const std::string failed = "[Save Manager]: Cloud sync skipped or failed, using local";
    enum class Cloud { Stored, Status, Down };
    struct Case {
        const char* name;
        Cloud cloud;
        int status;           // Status: the answer's status
        std::string body;     // Stored or Status: the answer's body ("" for Stored: no copy)
        int value;            // what the game reads afterwards
        bool cloudOnDisk;     // save.save now holds the cloud's text
        std::string message;  // the manager's message, "" for none
        bool uploaded;        // the local file was sent right after loading
        bool stillQueued;     // ... and, not accepted, waits for the next trigger
    };
    const Case cases[] = {
        {"newer cloud", Cloud::Stored, 0, CloudBody(cloudNewer, 50, 6), 2, true, loaded, false, false},
        {"newer local", Cloud::Stored, 0, CloudBody(FileText(9999, 4, 2), 9999, 4), 1, false, kept, true, false},
        {"equal", Cloud::Stored, 0, CloudBody(FileText(900, 5, 2), 900, 5), 1, false, kept, true, false},
        {"no cloud copy (404)", Cloud::Stored, 0, "", 1, false, "", true, false},
        {"empty answer", Cloud::Status, 200, R"({"json":""})", 1, false, "", true, false},
        // The failures below count as "no cloud copy": local wins and is offered for upload.
        {"server answering 500", Cloud::Status, 500, CloudBody(cloudNewer, 50, 6), 1, false, "", true, true},
        {"malformed JSON", Cloud::Status, 200, R"({"json":"{}","metadata":{"timestampUnix":50,"saveCount":)", 1,
         false, "", true, false},
        {"server down", Cloud::Down, 0, "", 1, false, "", false, true},
        {"newer metadata over an unreadable save", Cloud::Status, 200, CloudBody("{\"containers\":7}", 50, 6), 1,
         false, failed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start start(local, c.cloud == Cloud::Down ? "http://127.0.0.1:" + std::to_string(ClosedPort()) : "");
        if (c.cloud == Cloud::Stored && !c.body.empty())
            start.server.Store(CloudTarget, c.body);
        if (c.cloud == Cloud::Status)
            start.server.AnswerWith(c.status, c.body);

        start.Begin();
        start.RunUntil([&] { return start.Loaded(); });
        start.WaitForHandler(); // the upload right after loading, if any

        EXPECT_EQ(start.Value(), c.value);
        EXPECT_EQ(start.Disk(), c.cloudOnDisk ? cloudNewer : local);
        EXPECT_TRUE(start.log.Contains(LogLevel::Info, "[Save Controller]: Cloud handler auto-discovered and configured"));
        for (const std::string& m : {kept, loaded, failed})
            EXPECT_EQ(start.log.Count(LogLevel::Info, m), m == c.message ? 1 : 0) << m;
        EXPECT_EQ(start.Puts(), c.uploaded ? std::vector<std::string>{CloudBody(local, 900, 5)} : std::vector<std::string>{});
        EXPECT_EQ(start.controller->Manager().PendingCloudSync().count("save"), c.stillQueued ? 1u : 0u);
        EXPECT_EQ(start.engineLog.Count(Platform::LogType::Error, "[Save Controller]: Init timed out after 15s. Falling back to local save."), 0);
    }
}

TEST(CloudSync, ALocalChangeIsUploadedOnFocusLoss)
{
    Start start(FileText(100, 5, 1));
    start.server.Store(CloudTarget, CloudBody(FileText(50, 4, 2), 50, 4));
    start.Begin();
    start.RunUntil([&] { return start.Loaded(); });
    start.WaitForHandler();
    ASSERT_EQ(start.Puts().size(), 1u);

    SaveController::GetSaveObject<SimpleIntSave>("k")->value = 7;
    SaveController::MarkAsSaveIsRequired();
    start.engine.SetApplicationFocus(false);
    start.WaitForHandler();

    const std::string written = start.Disk();
    auto file = SaveFile::FromJson(written);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->SaveCount(), 6);
    ASSERT_EQ(start.Puts().size(), 2u);
    EXPECT_EQ(start.Puts().back(), CloudBody(written, file->LastSavedUnix(), 6)) << "the text just written locally";
    EXPECT_TRUE(start.controller->Manager().PendingCloudSync().empty());
}

// Another device uploaded more progress while this one played: its stale copy is refused with 409.
// It is not sent again as it is; the next trigger downloads and compares instead, and uploads only
// once the local file is the newer one again.
TEST(CloudSync, ARefusedUploadIsComparedAgainInsteadOfResent)
{
    Start start(FileText(100, 5, 1));
    start.Begin();
    start.RunUntil([&] { return start.Loaded(); });
    start.WaitForHandler();
    ASSERT_EQ(start.Puts().size(), 1u);
    SaveManager& manager = start.controller->Manager();
    auto trigger = [&] {
        start.engine.SetApplicationFocus(true);
        start.engine.SetApplicationFocus(false);
        start.WaitForHandler();
    };

    start.server.Store(CloudTarget, CloudBody(FileText(50, 9, 2), 50, 9));
    start.server.RefusePuts(409);
    SaveController::GetSaveObject<SimpleIntSave>("k")->value = 7;
    SaveController::MarkAsSaveIsRequired();
    trigger();
    ASSERT_EQ(start.Puts().size(), 2u);
    EXPECT_TRUE(manager.PendingCloudSync().empty()) << "a refused upload is not queued for the same retry";
    EXPECT_EQ(manager.CloudNewer(), (std::set<std::string>{"save"}));

    const int requests = start.server.RequestCount();
    trigger();
    auto sent = start.server.Requests();
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(requests) + 1);
    EXPECT_EQ(sent.back().method, "GET") << "the cloud is still newer: nothing is uploaded";
    EXPECT_EQ(manager.CloudNewer(), (std::set<std::string>{"save"}));
    EXPECT_EQ(start.Value(), 7) << "the file in use is not swapped under the running game";

    // The cloud copy went back behind the local one (here: replaced by hand): it is uploaded.
    start.server.RefusePuts(0);
    start.server.Store(CloudTarget, CloudBody(FileText(50, 3, 2), 50, 3));
    trigger();
    ASSERT_EQ(start.Puts().size(), 3u);
    EXPECT_TRUE(manager.CloudNewer().empty());
    EXPECT_TRUE(manager.PendingCloudSync().empty());
}

TEST(CloudSync, AnAnswerAfterTheStartLimitIsDiscarded)
{
    const std::string local = FileText(900, 5, 1);
    Start start(local);
    start.server.Store(CloudTarget, CloudBody(FileText(50, 6, 2), 50, 6)); // newer: it would win
    start.server.Hold();
    // Counted from the start of loading: under load the request may reach the server late.
    const double before = start.engine.unscaledTime;
    start.Begin();
    start.RunUntil([&] { return start.server.RequestCount() == 1; });

    // 15 s of simulated frames pass long before the handler's 10 s of real time.
    start.RunUntil([&] { return start.Loaded(); });
    EXPECT_GE(start.engine.unscaledTime - before, 14.9);
    EXPECT_TRUE(start.engineLog.Contains(Platform::LogType::Error,
                                         "[Save Controller]: Init timed out after 15s. Falling back to local save."));
    EXPECT_TRUE(start.log.Contains(LogLevel::Warning,
                                   "[Save Manager]: Init forcibly completed — cloud sync may not have finished."));
    EXPECT_EQ(start.Value(), 1);

    start.server.Release();
    start.WaitForHandler();
    EXPECT_TRUE(start.log.Contains(
        LogLevel::Warning,
        "[Save Manager]: Cloud sync completed after init timeout — result discarded to avoid overwriting in-use data."));
    EXPECT_EQ(start.Value(), 1);
    EXPECT_EQ(start.Disk(), local);
    EXPECT_TRUE(start.Puts().empty());
}

} // namespace
} // namespace Kestova
