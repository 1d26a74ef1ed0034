/*
 * Tests the popup that blocks the game while there is no connection, together with the module that
 * creates it. The fixture pins the reported reachability and points the probe at a test server, so
 * each test controls both inputs separately. Start runs the module the way start-up does, then the
 * engine is advanced past the first check and the popup's visibility, the time scale and the
 * server's request count are compared. The time scale is shared state: the popup sets it to 0
 * while blocking and has to give back the value it found.
 */
#include <gtest/gtest.h>

#include "NetworkTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "startup/network/NetworkCheck.h"
#include "startup/network/NetworkCheckInitModule.h"
#include "startup/network/NetworkCheckPopup.h"

using namespace Kestova;
using namespace KestovaTest;
using namespace Platform;

namespace {

// The smallest popup: canvas, message group, busy indicator and retry button.
Prefab PopupPrefab(std::string url)
{
    // The address is captured by value because the builder runs later, when the prefab is
    // instantiated and the parameter of this function is gone.
    return Prefab{"Popup", [url](GameObject& root) {
                      root.AddComponent<Canvas>();
                      root.AddComponent<CanvasScaler>();
                      auto* canvasRect = &RectTransform::GetOrAdd(root);
                      auto* popup = root.AddComponent<NetworkCheckPopup>();
                      popup->textObject = &RectTransform::Create("Message", canvasRect)->gameObject();
                      popup->loadingObject = &RectTransform::Create("Busy", canvasRect)->gameObject();
                      popup->retryButton = RectTransform::Create("Retry", canvasRect)->gameObject().AddComponent<Button>();
                      popup->settings.probeUrl = url;
                  }};
}

// Members are destroyed in reverse order, so the module goes before the engine and the server goes
// last, after anything that could still send it a request.
class NetworkCheckPopupTest : public ::testing::Test {
protected:
    // Started the way the module starts it, under a start-up object.
    NetworkCheckPopup& Start()
    {
        // The prefab has to be assigned before InitAsync starts, since without one the module
        // creates no popup.
        module.popupPrefab = PopupPrefab(server.Url("/status"));
        owner = GameObject::Create("Initializer");
        auto* host = owner->AddComponent<RoutineHost>();
        host->StartRoutine(module.InitAsync(*owner));
        // Read without a tick in between, which works because the module creates the popup before
        // the routine first waits.
        popup = module.Popup()->GetComponent<NetworkCheckPopup>();
        return *popup;
    }
    Button& RetryButton() { return *popup->retryButton; }
    // Busy means that the indicator has replaced the message. Both objects are checked, so showing
    // the two together does not count.
    bool Busy() { return popup->loadingObject->activeSelf() && !popup->textObject->activeSelf(); }

    ProbeServer server;
    LogManager::Capture facade;
    Engine engine;
    PinnedReachability reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    NetworkCheckInitModule module;
    GameObject* owner = nullptr;
    NetworkCheckPopup* popup = nullptr;
};

} // namespace

TEST_F(NetworkCheckPopupTest, TheModuleCreatesAHiddenPopupUnderTheStartupObject)
{
    Start();
    GameObject* object = module.Popup();
    EXPECT_EQ(object->GetName(), "[Network Check Popup]");
    EXPECT_EQ(object->ParentObject(), owner);
    EXPECT_FALSE(popup->IsVisible());
    // Even while hidden the popup is prepared with its message on and its indicator off, ready to
    // be shown.
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(popup->textObject->activeSelf());
    // A 1080x1920 phone is exactly 9:16, which keeps the width.
    EXPECT_EQ(object->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 0.0f);
}

TEST_F(NetworkCheckPopupTest, ADeviceThatReportsANetworkIsNeverProbedNorBlocked)
{
    server.status = 503; // the network is there but the internet is down
    Start();
    // Runs far past the first check at 5 s. The failing server status must not matter, because a
    // reported network means that no request is sent.
    engine.RunFor(21.0);
    EXPECT_EQ(server.heads.load(), 0);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(NetworkCheckPopupTest, LosingTheNetworkFreezesTheGameUntilARetryConnects)
{
    // A value other than 1 makes it possible to tell restoring the earlier scale from resetting it
    // to the default.
    Time::SetTimeScale(0.5f);
    reachability.Set(NetworkReachability::NotReachable);
    Start();
    // Stops one frame short of the first check, so a popup that appears too early is caught.
    engine.RunFor(5.0 - 1.0 / 60.0);
    EXPECT_FALSE(popup->IsVisible()); // the first check is 5 s in
    engine.RunFor(0.6);               // and the probe takes its 0.5 s
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // With no network reported the attempt fails after its delay without sending a request.
    EXPECT_EQ(server.heads.load(), 0);

    // Still no network: the retry fails and the message comes back.
    RetryButton().Click();
    EXPECT_TRUE(Busy());
    engine.RunFor(0.6);
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(popup->IsVisible());

    // The network is back, but the probe must answer 200 first.
    reachability.Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // 204 is also a success code in HTTP, but the popup accepts nothing except 200 and must keep
    // blocking.
    server.status = 204;
    RetryButton().Click();
    // The answer comes over HTTP at no fixed frame, so the test waits for the state to change
    // instead of counting frames.
    ASSERT_TRUE(TickUntil(engine, [&] { return !popup->IsLoading(); }));
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    server.status = 200;
    RetryButton().Click();
    ASSERT_TRUE(TickUntil(engine, [&] { return !popup->IsVisible(); }));
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Time::timeScale(), 0.5f); // the scale from before, not 1
    EXPECT_FALSE(Busy());
    // The requests answered with 204 and 200 make two. The attempts made without a network add
    // none.
    EXPECT_EQ(server.heads.load(), 2);

    // Watching goes on: a later loss blocks again.
    reachability.Set(NetworkReachability::NotReachable);
    // Five seconds until the next check, half a second for the probe and a small margin.
    engine.RunFor(5.6);
    EXPECT_TRUE(popup->IsVisible());
}

TEST_F(NetworkCheckPopupTest, PressingRetryTwiceQuicklySendsOneProbe)
{
    Start();
    RetryButton().Click();
    RetryButton().Click();
    ASSERT_TRUE(TickUntil(engine, [&] { return !popup->IsLoading(); }));
    // Gives a second request time to reach the server, so that the count below would reveal it.
    engine.RunFor(0.1);
    EXPECT_EQ(server.heads.load(), 1);

    RetryButton().Click(); // the guard is released once the probe ended
    ASSERT_TRUE(TickUntil(engine, [&] { return !popup->IsLoading(); }));
    EXPECT_EQ(server.heads.load(), 2);
}

TEST_F(NetworkCheckPopupTest, OfflineItNeverProbesNorShows)
{
    NetworkCheck::SetOffline(true);
    reachability.Set(NetworkReachability::NotReachable);
    Start();
    engine.RunFor(11.0);
    // Kept in a variable so that the offline switch is put back before anything is checked. The
    // switch is set through a static call and would otherwise stay on for later tests.
    const bool shown = popup->IsVisible();
    RetryButton().Click();
    NetworkCheck::SetOffline(false);
    EXPECT_FALSE(shown);
    // The press above must not even start an attempt, so the popup is not loading right after it.
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(server.heads.load(), 0);
}

TEST_F(NetworkCheckPopupTest, DestroyingOrRestartingAFrozenPopupGivesTheTimeScaleBack)
{
    reachability.Set(NetworkReachability::NotReachable);
    Start();
    engine.RunFor(5.6);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Init again hides the popup and restarts the watch; the game must not stay frozen.
    popup->Init();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Init has to clear the popup's own record of freezing as well as the time scale. Otherwise
    // the next loss could be handled as if the game were still frozen.
    EXPECT_FALSE(popup->IsFreezing());

    // The restarted watch counts its delay from the beginning, so blocking again takes the full
    // 5.6 s.
    engine.RunFor(5.6);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The popup is a child of this object and is destroyed with it while the game is frozen. The
    // scale must return to 1 even though no retry ever succeeded.
    Object::Destroy(owner);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(NetworkCheckInitModule, ABadTemplateIsReportedAndTheStartGoesOn)
{
    Engine engine;
    LogCapture log;
    LogManager::Capture facade;
    auto* owner = GameObject::Create("Initializer");
    auto* host = owner->AddComponent<RoutineHost>();

    // Without a prefab the module only warns and leaves Popup null, so code that uses the popup
    // has to allow for null.
    NetworkCheckInitModule none;
    host->StartRoutine(none.InitAsync(*owner));
    EXPECT_EQ(none.Popup(), nullptr);
    EXPECT_TRUE(facade.Contains(LogLevel::Warning, "[NetworkCheckInitModule]: Popup prefab is not assigned — the connection is not watched."));

    NetworkCheckInitModule bare;
    bare.popupPrefab = Prefab{"Bare", [](GameObject& root) { root.AddComponent<Canvas>(); }};
    host->StartRoutine(bare.InitAsync(*owner));
    // Here the object is created from the prefab and kept, although it lacks the component that
    // watches the connection. A non-null Popup therefore does not prove that the connection is
    // watched.
    EXPECT_NE(bare.Popup(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[NetworkCheckInitModule]: The popup prefab has no NetworkCheckPopup component."));
}
