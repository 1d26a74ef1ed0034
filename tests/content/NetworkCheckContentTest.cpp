#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "content/GameContent.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LoadingGraphicsBehavior.h"
#include "startup/LogManager.h"
#include "startup/network/NetworkCheck.h"
#include "startup/network/NetworkCheckPopup.h"
#include "startup/network/NetworkLoadingStep.h"

using namespace Kestova;
using namespace Platform;

namespace {

// Online, with no network at all, for one test: the check fails without touching the internet.
class NoNetwork {
public:
    NoNetwork()
    {
        NetworkCheck::SetOffline(false);
        Reachability::SetOverride(NetworkReachability::NotReachable);
    }
    ~NoNetwork()
    {
        Reachability::SetOverride(std::nullopt);
        NetworkCheck::SetOffline(true);
    }
};

bool InGame(Engine& engine) { return !GameLoading::Live() && engine.Scenes().GetActiveScene()->GetName() == GameContent::SCENE_GAME; }

} // namespace

// Without --offline on a machine with no network, the start stops cleanly behind the
// connection error and its retry button, and goes on once the check passes.
TEST(NetworkCheckContent, WithoutANetworkTheStartWaitsBehindTheRetryButton)
{
    NoNetwork noNetwork;
    auto content = GameContent::Load(GameContent::DefaultDirectory());
    Engine engine;
    engine.Scenes().SetBuildList(content->BuildList());
    LogManager::Capture facade;
    engine.Scenes().LoadScene(0);
    engine.RunFor(3.0);

    auto* step = FindObjectOfType<NetworkLoadingStep>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->CHECK_URL(), "https://www.google.com/");
    auto* screen = FindObjectOfType<LoadingGraphicsBehavior>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->loadingMessageText->text(), "Connection error");
    ASSERT_TRUE(screen->retryButton->gameObject().activeInHierarchy());

    // A finger on the button, as the player retries: the loading scene routes touches.
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr) << "no touch reaches the loading screen";
    const Rect r = screen->retryButton->gameObject().GetComponent<RectTransform>()->screenRect();
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    events->InjectPointerDown(3, centre);
    engine.Tick(1.0 / 60.0);
    events->InjectPointerUp(3, centre);
    engine.Tick(1.0 / 60.0); // the click lands in this frame's input step
    engine.Tick(1.0 / 60.0); // and the retry starts checking in the next
    EXPECT_EQ(screen->loadingMessageText->text(), "Checking connection..");
    engine.RunFor(1.0);
    EXPECT_EQ(screen->loadingMessageText->text(), "Connection error");
    EXPECT_FALSE(InGame(engine));

    NetworkCheck::SetOffline(true); // as if the check had passed
    ASSERT_TRUE(screen->retryButton->Click());
    for (int i = 0; i < 600 && !InGame(engine); ++i)
        engine.Tick(1.0 / 60.0);
    ASSERT_TRUE(InGame(engine));

    // The module's popup watches from under the start-up object, hidden.
    auto* popup = FindObjectOfType<NetworkCheckPopup>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().GetName(), "[Network Check Popup]");
    EXPECT_EQ(popup->gameObject().ParentObject(), &FindObjectOfType<Initializer>()->gameObject());
    EXPECT_FALSE(popup->IsVisible());
}

TEST(NetworkCheckContent, AProbeUrlThatIsNotHttpStopsTheStart)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kestova-network-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(GameContent::DefaultDirectory(), dir, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "data/NetworkSettings.json") << R"({"probeUrl": "ftp://example.com/"})";
    try {
        GameContent::Load(dir.string());
        ADD_FAILURE() << "the bad file was accepted";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "content/data/NetworkSettings.json: probeUrl: expected an http:// or https:// URL, got \"ftp://example.com/\"");
    }
    std::filesystem::remove_all(dir);
}
