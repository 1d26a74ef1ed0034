/*
 * Boots a loading scene whose connection step probes a loopback server, and checks that loading
 * stays behind an error until a retry gets a 200. Boot only builds and loads the scenes. The first
 * test then steers the outcome through two switches, the pinned reachability and the server's
 * status, and ticks the engine until the screen or the active scene shows the result. The second
 * test leaves Boot out and runs the step's routine directly in offline mode.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "NetworkTestSupport.h"
#include "StartupFixtures.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LogManager.h"
#include "startup/network/NetworkCheck.h"
#include "startup/network/NetworkLoadingStep.h"

using namespace Kestova;
using namespace KestovaTest;
using namespace Platform;

namespace {

class NetworkLoadingStepTest : public ::testing::Test {
protected:
    // A loading scene whose only step is the connection check against the test server.
    void Boot()
    {
        // The lambdas run when their scene is built, not when the list is filled. Until then step,
        // loading and graphics stay null, which is why the first wait in the test checks graphics
        // before reading its errors.
        std::vector<SceneDefinition> list;
        list.push_back({"Loading", [this](Scene&) {
                            auto* startup = GameObject::Create("Initializer");
                            step = startup->AddComponent<NetworkLoadingStep>();
                            step->settings.probeUrl = server.Url("/status");
                            auto* initializer = startup->AddComponent<Initializer>();
                            initializer->initSettings = std::make_shared<ProjectInitSettings>(
                                std::vector<std::shared_ptr<InitModule>>{std::make_shared<FramesModule>("M", 1, &moduleLog)});
                            initializer->eventSystem = GameObject::Create("EventSystem");
                            auto* loadingObject = GameObject::Create("Loading");
                            loading = loadingObject->AddComponent<GameLoading>();
                            loading->initializer = initializer;
                            graphics = GameObject::Create("Screen", loadingObject)->AddComponent<RecordingGraphics>();
                        }});
        list.push_back({"Game", [](Scene&) { GameObject::Create("Game"); }});
        engine.Scenes().SetBuildList(std::move(list));
        engine.Scenes().LoadScene(0);
    }

    bool InGame() { return !GameLoading::Live() && engine.Scenes().GetActiveScene()->GetName() == "Game"; }
    // Searches the whole recorded history, so a message that has since been replaced still counts.
    // It reads through graphics, so it may only be called while the loading scene exists.
    bool Showed(const std::string& message) const
    {
        const auto& s = *graphics->states;
        return std::any_of(s.begin(), s.end(), [&](const RecordingGraphics::State& x) { return x.message == message; });
    }

    // Declared before engine, so it is destroyed after it: the module built in Boot holds this
    // vector's address.
    std::vector<std::string> moduleLog;
    ProbeServer server;
    LogCapture quiet; // no SDK root: its messages stay here
    LogManager::Capture facade;
    Engine engine;
    PinnedReachability reachability{NetworkReachability::NotReachable};
    NetworkLoadingStep* step = nullptr;
    GameLoading* loading = nullptr;
    RecordingGraphics* graphics = nullptr;
};

} // namespace

TEST_F(NetworkLoadingStepTest, BlocksBehindTheErrorUntilARetryConnects)
{
    Boot();

    // No network at all: the step fails without a request.
    ASSERT_TRUE(TickUntil(engine, [&] { return graphics && graphics->errors.size() == 1; }));
    EXPECT_EQ(graphics->errors[0], "Connection error");
    EXPECT_TRUE(Showed("Checking connection.."));
    EXPECT_EQ(server.heads.load(), 0);
    engine.RunFor(1.0);
    EXPECT_EQ(graphics->errors.size(), 1u); // nothing retries by itself

    // A network whose probe answers 204 is still an error.
    reachability.Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The server reads status on each request, so both switches must be set before the retry
    // starts its probe.
    server.status = 204;
    loading->RetryConnection();
    ASSERT_TRUE(TickUntil(engine, [&] { return graphics->errors.size() == 2; }));
    EXPECT_EQ(server.heads.load(), 1);

    EXPECT_TRUE(moduleLog.empty()); // the module list waits behind the step
    server.status = 200;
    // The third attempt but only the second request, since the first failed without sending one;
    // hence the count of 2 below.
    loading->RetryConnection();
    ASSERT_TRUE(TickUntil(engine, [&] { return InGame(); }));
    EXPECT_EQ(server.heads.load(), 2); // the loading screen is gone by now
    EXPECT_FALSE(moduleLog.empty());
}

TEST_F(NetworkLoadingStepTest, OfflineItPassesAtOnceWithoutARequest)
{
    // The offline switch is static, so it has to be set before Execute runs and cleared again
    // before the next test. Reachability is still pinned to NotReachable here, so a true result
    // can only come from the switch.
    NetworkCheck::SetOffline(true);
    auto* host = GameObject::Create("Host");
    auto* offlineStep = host->AddComponent<NetworkLoadingStep>();
    offlineStep->settings.probeUrl = server.Url("/status");
    auto* initializer = host->AddComponent<Initializer>();
    std::vector<bool> results;
    host->AddComponent<RoutineHost>()->StartRoutine(offlineStep->Execute(*initializer, [&results](bool ok) { results.push_back(ok); }));
    EXPECT_EQ(results, std::vector<bool>{true}); // before any frame
    NetworkCheck::SetOffline(false);
    EXPECT_EQ(server.heads.load(), 0);
}
