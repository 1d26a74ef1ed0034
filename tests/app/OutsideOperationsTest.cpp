// The headless session against loopback servers that answer in real time: the connection probe
// and the cloud download must be waited for as a device would, not timed out on a clock that
// runs a thousand times faster than the answer can come.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "content/GameContent.h"
#include "platform/net/PendingOperations.h"
#include "platform/net/Reachability.h"
#include "startup/network/NetworkCheck.h"
#include "support/TempDir.h"

using namespace Kestova;
using namespace Platform;

namespace {

// Answers every HEAD and GET after `delay`, GET with `body`; PUT and DELETE at once.
class SlowServer {
public:
    SlowServer(std::chrono::milliseconds delay, std::string body) : delay(delay), body(std::move(body))
    {
        server.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(this->delay);
            res.set_content(this->body, "application/json");
        });
        server.Put(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server.Delete(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowServer()
    {
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    std::chrono::milliseconds delay;
    std::string body;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// A copy of the authored content with one data file replaced.
struct ContentCopy {
    Testing::TempDir dir;
    ContentCopy() { std::filesystem::copy(GameContent::DefaultDirectory(), dir.Path(), std::filesystem::copy_options::recursive); }
    void Set(const std::string& file, const std::string& text) const { std::ofstream(dir.File(file)) << text; }
};

// Online for one test, on a device that says it has a network.
struct Online {
    Online()
    {
        NetworkCheck::SetOffline(false);
        Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ~Online()
    {
        Reachability::SetOverride(std::nullopt);
        NetworkCheck::SetOffline(true);
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int SavedCoins(const std::string& saveFile)
{
    const auto save = nlohmann::json::parse(ReadFile(saveFile));
    for (const auto& c : save["containers"])
        if (c["key"] == "currency:0")
            return nlohmann::json::parse(c["json"].get<std::string>())["amount"].get<int>();
    return -1;
}

RunOptions StartOnly(const ContentCopy& content, const std::string& dataDir)
{
    RunOptions options;
    options.headless = true;
    options.contentDir = content.dir.Path();
    options.dataDir = dataDir;
    options.runs = 0;
    return options;
}

} // namespace

TEST(OutsideOperations, AProbeAnsweredAfter20msPassesTheStart)
{
    SlowServer probe(std::chrono::milliseconds(20), "");
    ContentCopy content;
    content.Set("data/NetworkSettings.json", nlohmann::json{{"probeUrl", probe.Url()}}.dump());
    Testing::TempDir data;
    Online online;
    EXPECT_EQ(RunHeadless(StartOnly(content, data.Path())), 0) << "the start did not reach the game scene";
    EXPECT_EQ(PendingOperations::Count(), 0);
}

// The cloud holds a newer copy of the save (more coins, a higher save count) and answers after
// a second, well inside the save controller's 15 s limit: the start applies it and keeps it.
TEST(OutsideOperations, ACloudAnswerWithinTheLimitIsApplied)
{
    ContentCopy content;
    Testing::TempDir data;
    const std::string saveFile = data.File("save.save");
    {
        RunOptions offline = StartOnly(content, data.Path());
        offline.offline = true;
        offline.runs = 1; // a session that plays writes the local save
        ASSERT_EQ(RunHeadless(offline), 0);
    }
    ASSERT_NE(SavedCoins(saveFile), 777);
    auto cloudSave = nlohmann::json::parse(ReadFile(saveFile));
    for (auto& c : cloudSave["containers"])
        if (c["key"] == "currency:0")
            c["json"] = nlohmann::json{{"amount", 777}}.dump();
    cloudSave["saveCount"] = cloudSave["saveCount"].get<int>() + 5;
    cloudSave["lastSavedUnix"] = cloudSave["lastSavedUnix"].get<long long>() + 60;
    const nlohmann::json answer = {
        {"json", cloudSave.dump()},
        {"metadata", {{"timestampUnix", cloudSave["lastSavedUnix"]}, {"saveCount", cloudSave["saveCount"]}}}};
    SlowServer cloud(std::chrono::milliseconds(1000), answer.dump());
    content.Set("data/CloudSave.json", nlohmann::json{{"baseUrl", cloud.Url() + "v1"}}.dump());

    RunOptions withCloud = StartOnly(content, data.Path());
    withCloud.offline = true; // the probe is the other test's; this one is about the cloud
    EXPECT_EQ(RunHeadless(withCloud), 0);
    EXPECT_EQ(SavedCoins(saveFile), 777) << "the cloud's newer save was discarded";
    EXPECT_EQ(PendingOperations::Count(), 0);
}
