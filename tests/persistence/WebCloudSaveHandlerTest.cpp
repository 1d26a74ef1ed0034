#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "CloudTestServer.h"
#include "persistence/SaveJson.h"
#include "persistence/User.h"
#include "persistence/cloud/WebCloudSaveHandler.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {
namespace {

using Testing::CloudTestServer;
using Testing::ClosedPort;

struct DownloadResult {
    bool success = false;
    std::string json;
    std::optional<SaveFileMetadata> metadata;
    std::thread::id thread;
};

class WebCloudSaveHandlerTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    CloudTestServer server;
    Platform::LogCapture engineLog; // failure paths stay quiet; tests assert on what matters
    LogManager::Capture facadeLog;

    std::unique_ptr<WebCloudSaveHandler> MakeHandler(std::string userId = "u1", double timeout = 10.0,
                                                     std::size_t maxBytes = 8u << 20, std::string base = {})
    {
        WebCloudSaveSettings settings;
        settings.baseUrl = base.empty() ? server.BaseUrl() : base;
        settings.requestTimeoutSeconds = timeout;
        settings.maxResponseBytes = maxBytes;
        auto handler = std::make_unique<WebCloudSaveHandler>(settings, std::move(userId));
        handler->Init();
        return handler;
    }

    // Frames until `done` holds; completions only ever run inside a frame.
    void RunUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no completion";
            engine.Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Results live on the heap: a completion that comes after a failed wait must not write
    // into a finished stack frame.
    DownloadResult Download(WebCloudSaveHandler& handler, const std::string& name)
    {
        auto result = std::make_shared<std::optional<DownloadResult>>();
        handler.Download(name, [result](bool ok, const std::string& json, const std::optional<SaveFileMetadata>& m) {
            *result = DownloadResult{ok, json, m, std::this_thread::get_id()};
        });
        RunUntil([&] { return result->has_value(); });
        return result->value_or(DownloadResult{});
    }

    bool Upload(WebCloudSaveHandler& handler, const std::string& name, const std::string& json, SaveFileMetadata m)
    {
        auto result = std::make_shared<std::optional<bool>>();
        handler.Upload(name, json, m, [result](bool ok) { *result = ok; });
        RunUntil([&] { return result->has_value(); });
        return result->value_or(false);
    }

    bool Delete(WebCloudSaveHandler& handler, const std::string& name)
    {
        auto result = std::make_shared<std::optional<bool>>();
        handler.Delete(name, [result](bool ok) { *result = ok; });
        RunUntil([&] { return result->has_value(); });
        return result->value_or(false);
    }
};

TEST_F(WebCloudSaveHandlerTest, UploadDownloadDeleteRoundTripOnTheMainThread)
{
    auto handler = MakeHandler();
    ASSERT_TRUE(handler->IsAvailable());
    const std::string save = R"({"containers":[{"key":"k","json":"{\"value\":\"ä \\\" \n\"}"}],"lastSavedUnix":1700000000,"saveCount":7})";

    EXPECT_TRUE(Upload(*handler, "save", save, {1700000000, 7}));
    const std::string target = "/api/users/" + User::Sha256Hex("u1") + "/saves/save";
    EXPECT_EQ(server.Stored(target),
              R"({"json":)" + [&] { std::string q; SaveJsonWriter::AppendQuoted(q, save); return q; }() +
                  R"(,"metadata":{"timestampUnix":1700000000,"saveCount":7}})");

    DownloadResult down = Download(*handler, "save");
    EXPECT_TRUE(down.success);
    EXPECT_EQ(down.json, save);
    EXPECT_EQ(down.metadata, SaveFileMetadata(1700000000, 7));
    EXPECT_EQ(down.thread, std::this_thread::get_id());

    EXPECT_TRUE(Delete(*handler, "save"));
    DownloadResult gone = Download(*handler, "save");
    EXPECT_TRUE(gone.success) << "404 means no cloud copy";
    EXPECT_EQ(gone.json, "");
    EXPECT_FALSE(gone.metadata);
    EXPECT_TRUE(Delete(*handler, "save")) << "deleting what is gone reaches the wanted state";

    std::vector<std::string> seen;
    for (const auto& r : server.Requests()) {
        seen.push_back(r.method + " " + r.target);
        EXPECT_EQ(r.authorization, "Bearer u1") << "the id travels only as the bearer secret";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"PUT " + target, "GET " + target, "DELETE " + target, "GET " + target,
                                              "DELETE " + target}));
    EXPECT_EQ(handler->PendingCount(), 0);
}

TEST_F(WebCloudSaveHandlerTest, ThePathNamesTheIdsHashAndTheFileNameAsOneSegment)
{
    struct Case {
        std::string userId, fileName, encodedName;
    };
    const Case cases[] = {
        {"u1", "a b", "a%20b"},
        {"../admin", "x/y", "x%2Fy"},
        {"me?x=1#f", "100%.save", "100%25.save"},
        {"ä", "~_-.9", "~_-.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        auto handler = MakeHandler(c.userId);
        ASSERT_TRUE(Upload(*handler, c.fileName, "{}", {1, 1}));
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(server.Requests().back().target, "/api/users/" + User::Sha256Hex(c.userId) + "/saves/" + c.encodedName);
        EXPECT_EQ(server.Requests().back().authorization, "Bearer " + c.userId);
        EXPECT_EQ(Download(*handler, c.fileName).json, "{}") << "the same name reaches the same copy";
    }
}

TEST_F(WebCloudSaveHandlerTest, NamesThatCannotBeASegmentFailAtOnceWithoutARequest)
{
    auto handler = MakeHandler();
    for (std::string name : {"", ".", ".."}) {
        SCOPED_TRACE(name);
        std::optional<bool> uploaded, deleted, downloaded;
        handler->Upload(name, "{}", {1, 1}, [&](bool ok) { uploaded = ok; });
        handler->Delete(name, [&](bool ok) { deleted = ok; });
        handler->Download(name, [&](bool ok, const std::string&, const auto&) { downloaded = ok; });
        EXPECT_EQ(uploaded, false);
        EXPECT_EQ(deleted, false);
        EXPECT_EQ(downloaded, false);
    }
    // The id is a header value: a line break would smuggle in a header of its own.
    for (std::string id : {"", "a\r\nX-Injected: 1", "tab\tid"}) {
        SCOPED_TRACE(id);
        auto user = MakeHandler(id);
        EXPECT_FALSE(user->IsAvailable());
        std::optional<bool> uploaded;
        user->Upload("save", "{}", {1, 1}, [&](bool ok) { uploaded = ok; });
        EXPECT_EQ(uploaded, false);
    }
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WebCloudSaveHandlerTest, AnUploadTellsARefusalByANewerCloudCopyFromAFailure)
{
    const std::pair<int, CloudUploadResult> cases[] = {
        {204, CloudUploadResult::Uploaded},
        {409, CloudUploadResult::CloudNewer},
        {401, CloudUploadResult::Failed},
        {503, CloudUploadResult::Failed},
    };
    auto handler = MakeHandler();
    for (auto [status, expected] : cases) {
        SCOPED_TRACE(status);
        server.AnswerWith(status, R"({"metadata":{"timestampUnix":1,"saveCount":9}})");
        auto result = std::make_shared<std::optional<CloudUploadResult>>();
        handler->UploadWithResult("save", "{}", {1, 1}, [result](CloudUploadResult r) { *result = r; });
        RunUntil([&] { return result->has_value(); });
        EXPECT_EQ(*result, expected);
    }
}

TEST_F(WebCloudSaveHandlerTest, ServerErrorsAndAnUnreachableServerFailEveryOperation)
{
    auto handler = MakeHandler();
    server.AnswerWith(500, R"({"json":"{}","metadata":{"timestampUnix":1,"saveCount":1}})");
    EXPECT_FALSE(Upload(*handler, "save", "{}", {1, 1}));
    DownloadResult down = Download(*handler, "save");
    EXPECT_FALSE(down.success);
    EXPECT_EQ(down.json, "") << "the body of an error answer is never used";
    EXPECT_FALSE(Delete(*handler, "save"));
    EXPECT_TRUE(facadeLog.Contains(LogLevel::Warning, "[Web Cloud Save]: Download of 'save' failed: HTTP 500"));

    // A redirect is not followed, so it is not a stored copy either.
    server.AnswerWith(302);
    EXPECT_FALSE(Download(*handler, "save").success);
    EXPECT_TRUE(facadeLog.Contains(LogLevel::Warning, "[Web Cloud Save]: Download of 'save' failed: HTTP 302"));

    // A port that was bound and closed again refuses connections.
    int closedPort = ClosedPort();
    auto down2 = MakeHandler("u1", 10.0, 8u << 20, "http://127.0.0.1:" + std::to_string(closedPort));
    EXPECT_FALSE(Upload(*down2, "save", "{}", {1, 1}));
    EXPECT_FALSE(Download(*down2, "save").success);
    EXPECT_FALSE(Delete(*down2, "save"));
}

TEST_F(WebCloudSaveHandlerTest, MalformedAnswersAreFailedDownloads)
{
    auto handler = MakeHandler("u1", 10.0, 4096);
    const std::string meta = R"("metadata":{"timestampUnix":5,"saveCount":2})";
    const std::string cases[] = {
        "",
        "not json",
        R"({"json":"{}",)" + meta,  // truncated
        "[]",
        R"("just a string")",
        R"({)" + meta + "}",  // no save text
        R"({"json":5,)" + meta + "}",
        R"({"json":null,)" + meta + "}",
        R"({"json":"{}"})",  // save text without metadata
        R"({"json":"{}","metadata":[5,2]})",
        R"({"json":"{}","metadata":{"timestampUnix":"5","saveCount":2}})",
        R"({"json":"{}","metadata":{"timestampUnix":5,"saveCount":2.5}})",
        R"({"json":"{}","metadata":{"timestampUnix":5,"saveCount":2.0}})",
        R"({"json":"{}","metadata":{"timestampUnix":5}})",
        R"({"json":"{}","metadata":{"timestampUnix":5,"saveCount":-1}})",
        R"({"json":"{}","metadata":{"timestampUnix":-5,"saveCount":1}})",
        R"({"json":"{}","metadata":{"timestampUnix":5,"saveCount":2147483648}})",
        R"({"json":"{}","metadata":{"timestampUnix":18446744073709551615,"saveCount":1}})",
        R"({"json":"{}","metadata":{"timestampUnix":1e400,"saveCount":1}})",
        "{\"json\":\"\xff\xfe\"," + meta + "}",  // not UTF-8
        R"({"json":")" + std::string(5000, 'x') + "\"," + meta + "}",  // over the answer limit
        std::string(100000, '[') ,
        R"({"json":"{}","json":"",)" + meta + "}",  // which save text is meant is unknown
        R"({"json":"{}","metadata":{"timestampUnix":5,"saveCount":2,"saveCount":9}})",
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body.substr(0, 80));
        server.AnswerWith(200, body);
        DownloadResult down = Download(*handler, "save");
        EXPECT_FALSE(down.success);
        EXPECT_EQ(down.json, "");
        EXPECT_FALSE(down.metadata);
    }

    // The edges that are well formed.
    struct Valid {
        std::string body;
        std::string json;
        std::optional<SaveFileMetadata> metadata;
    };
    const Valid valid[] = {
        {R"({"json":""})", "", std::nullopt},
        {R"({"json":"","metadata":null,"extra":[1,2]})", "", std::nullopt},
        {R"({"json":"{}","metadata":{"timestampUnix":9223372036854775807,"saveCount":2147483647,"x":1}})", "{}",
         SaveFileMetadata(INT64_MAX, INT32_MAX)},
    };
    for (const Valid& v : valid) {
        SCOPED_TRACE(v.body);
        server.AnswerWith(200, v.body);
        DownloadResult down = Download(*handler, "save");
        EXPECT_TRUE(down.success);
        EXPECT_EQ(down.json, v.json);
        EXPECT_EQ(down.metadata, v.metadata);
    }
}

TEST_F(WebCloudSaveHandlerTest, AnAnswerSlowerThanTheTimeOutFails)
{
    auto handler = MakeHandler("u1", 0.3);
    server.Hold();
    auto started = std::chrono::steady_clock::now();
    DownloadResult down = Download(*handler, "save");
    EXPECT_FALSE(down.success);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    server.Release();
}

TEST_F(WebCloudSaveHandlerTest, BaseUrlMustBeHttpOrHttpsWithAHost)
{
    struct Case {
        std::string url;
        std::optional<std::string> normalized;
    };
    const Case cases[] = {
        {"https://saves.example/v1/", "https://saves.example/v1"},
        {"HTTP://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://h//", "https://h"},
        {"ftp://saves.example", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"saves.example/v1", std::nullopt},
        {"https://", std::nullopt},
        {"https://:443/x", std::nullopt},
        {"https://user:secret@saves.example", std::nullopt},
        {"https://saves.example/v1?key=1", std::nullopt},
        {"https://saves.example/v1#x", std::nullopt},
        {"https://saves example/v1", std::nullopt},
        {"https://saves.example/\nv1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebCloudSaveHandler::NormalizeBaseUrl(c.url), c.normalized);
    }

    engineLog.Clear();
    auto handler = MakeHandler("u1", 10.0, 8u << 20, "ftp://user:secret@saves.example");
    EXPECT_FALSE(handler->IsAvailable());
    EXPECT_TRUE(engineLog.Contains(Platform::LogType::Error,
                                   "[Web Cloud Save]: The base URL is not an http:// or https:// address; cloud saves are off."));
    for (const auto& entry : engineLog.Entries())
        EXPECT_EQ(entry.message.find("secret"), std::string::npos);
    std::optional<bool> downloaded;
    handler->Download("save", [&](bool ok, const std::string&, const auto&) { downloaded = ok; });
    EXPECT_EQ(downloaded, false) << "completes before returning";
}

TEST_F(WebCloudSaveHandlerTest, ADestroyedHandlerNeverCompletesItsRequests)
{
    auto handler = MakeHandler();
    server.Hold();
    bool called = false;
    handler->Download("save", [&](bool, const std::string&, const auto&) { called = true; });
    RunUntil([&] { return server.RequestCount() == 1; });
    handler.reset();
    server.Release();
    engine.RunFor(0.2);
    EXPECT_FALSE(called);
}

TEST(WebCloudSaveHandlerWithoutEngine, IsNotAvailable)
{
    Platform::LogCapture log;
    WebCloudSaveSettings settings;
    settings.baseUrl = "http://127.0.0.1:1";
    WebCloudSaveHandler handler(settings, "u1");
    handler.Init();
    EXPECT_FALSE(handler.IsAvailable());
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "[Web Cloud Save]: No engine is running; cloud saves are off."));
}

} // namespace
} // namespace Kestova
