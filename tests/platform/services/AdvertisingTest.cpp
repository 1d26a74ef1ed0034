/*
 * Tests the advertising front end and the test provider behind it. Requests go through static
 * calls to whichever provider is set, and the provider puts up a page, counts unscaled time over
 * engine frames and then answers the callback. A refused request is answered inside the call
 * itself. The tests step the engine by a fixed 1/60 s, so a number of frames stands for a time,
 * and they check that a callback gets one answer, or none if the engine goes away first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;
using Kind = TestAdvertisingProvider::Kind;

namespace {

// Every answer a callback got, so "exactly once" is a size check.
struct Answers {
    std::vector<bool> got;
    // The returned function holds a pointer to this object, so the object must stay where it is
    // for as long as an answer may arrive.
    std::function<void(bool)> Callback()
    {
        return [this](bool value) { got.push_back(value); };
    }
};

// Looks the page up anew on each call, so the result turns null once the page is gone instead of
// dangling.
GameObject* AdPage() { return FindByPath(TestAdvertisingProvider::PageObjectName); }

// At 1/60 s a frame, 60 frames are one second; 180 make the 3 s of a rewarded video.
void Frames(Engine& engine, int n)
{
    for (int i = 0; i < n; ++i)
        engine.Tick(1.0 / 60.0);
}

} // namespace

TEST(Advertising, WithoutProviderNothingIsLoadedAndEveryRequestFailsAtOnce)
{
    // The provider is static state, so it is cleared here instead of relying on what an earlier
    // test left.
    Advertising::SetProvider(nullptr);
    Answers video, interstitial;
    EXPECT_FALSE(Advertising::IsRewardedVideoLoaded());
    Advertising::ShowRewardedVideo("Default", true, video.Callback());
    Advertising::ShowInterstitial("Default", false, interstitial.Callback());
    EXPECT_EQ(video.got, std::vector<bool>{false});
    EXPECT_EQ(interstitial.got, std::vector<bool>{false});
    Advertising::ShowInterstitial("Default", false, nullptr); // an empty callback is fine
}

TEST(Advertising, ForwardsToTheProviderUntilCleared)
{
    Engine engine;
    auto provider = std::make_shared<TestAdvertisingProvider>();
    Advertising::SetProvider(provider);
    EXPECT_EQ(Advertising::Provider(), provider.get());
    EXPECT_TRUE(Advertising::IsRewardedVideoLoaded());
    // Changed after SetProvider, which shows that the front end asks the provider on each call and
    // keeps no answer of its own.
    provider->settings.rewardedLoaded = false;
    EXPECT_FALSE(Advertising::IsRewardedVideoLoaded());
    // Clears the static provider, so the next test does not inherit this one.
    Advertising::SetProvider(nullptr);
    EXPECT_EQ(Advertising::Provider(), nullptr);
}

TEST(TestAdvertisingProvider, RewardedVideoShowsAPersistentTopPageForItsUnscaledSeconds)
{
    Engine engine;
    // Gives the LoadScene call below a target; the scene itself stays empty.
    engine.Scenes().SetBuildList({{"Other", [](Scene&) {}}});
    TestAdvertisingProvider ads;
    Answers answers;
    Time::SetTimeScale(0.0f); // the game paused under the advertisement: it still runs out
    ads.ShowRewardedVideo("Default", true, answers.Callback());

    GameObject* page = AdPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ads.IsShowing());
    // Living in the persistent scene is what carries the page through the scene load below.
    EXPECT_EQ(page->scene(), &engine.Scenes().PersistentScene());
    EXPECT_EQ(page->GetComponent<Canvas>()->sortingOrder(), TestAdvertisingProvider::PageSortingOrder);
    auto* blocker = page->GetComponentInChildren<Image>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->raycastTarget());
    EXPECT_EQ(page->GetComponentInChildren<Text>()->text(), "Rewarded video");

    engine.Scenes().LoadScene("Other");
    Frames(engine, 179); // 2.98 s
    EXPECT_TRUE(answers.got.empty());
    EXPECT_NE(AdPage(), nullptr) << "a scene load must not end the advertisement";
    // The 180th frame completes the 3 s and brings the answer.
    Frames(engine, 1);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_FALSE(ads.IsShowing());
    // Two more seconds, to catch a second answer or a page that stays behind.
    Frames(engine, 120);
    EXPECT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(AdPage(), nullptr);
    ASSERT_EQ(ads.Requests().size(), 1u);
    const auto& r = ads.Requests()[0];
    EXPECT_EQ(r.kind, Kind::RewardedVideo);
    EXPECT_EQ(r.analyticsEvent, "Default");
    EXPECT_TRUE(r.flag);
    EXPECT_TRUE(r.result);
    // The time scale is set through a static call, so it is put back to normal speed by hand.
    Time::SetTimeScale(1.0f);
}

TEST(TestAdvertisingProvider, OutcomesBySettings)
{
    // The first bool row is the setup and the last two fields are the expected outcome.
    // ignoreConditions is the flag passed with the interstitial request: with it set, an
    // interstitial that the settings hold back is shown after all.
    struct Case {
        const char* name;
        Kind kind;
        bool rewardedLoaded, rewardedSucceeds, interstitialShown, ignoreConditions;
        bool showsPage;
        bool result;
    };
    const Case cases[] = {
        {"video fails", Kind::RewardedVideo, true, false, true, false, true, false},
        {"video not loaded", Kind::RewardedVideo, false, true, true, false, false, false},
        {"interstitial shown", Kind::Interstitial, true, true, true, false, true, true},
        {"interstitial held back", Kind::Interstitial, true, true, false, false, false, false},
        {"conditions ignored", Kind::Interstitial, true, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        TestAdvertisingProvider ads;
        ads.settings.rewardedLoaded = c.rewardedLoaded;
        ads.settings.rewardedSucceeds = c.rewardedSucceeds;
        ads.settings.interstitialShown = c.interstitialShown;
        Answers answers;
        if (c.kind == Kind::RewardedVideo)
            ads.ShowRewardedVideo("Default", false, answers.Callback());
        else
            ads.ShowInterstitial("Default", c.ignoreConditions, answers.Callback());
        EXPECT_EQ(AdPage() != nullptr, c.showsPage);
        // Exactly one of the two holds right after the request: a page is up and the answer is
        // still to come, or there is no page and the refusal has already been delivered.
        EXPECT_EQ(answers.got.empty(), c.showsPage) << "refusals answer inside the call";
        if (c.kind == Kind::Interstitial && c.showsPage) {
            EXPECT_EQ(AdPage()->GetComponentInChildren<Text>()->text(), "Advertisement");
            // 119 frames are 1.98 s, just short of the interstitial's end.
            Frames(engine, 119);
            EXPECT_TRUE(answers.got.empty());
        }
        // 200 frames, 3.33 s, outlast either kind of advertisement. For a refused request they
        // show that no second answer follows.
        Frames(engine, 200);
        EXPECT_EQ(answers.got, std::vector<bool>{c.result});
        ASSERT_EQ(ads.Requests().size(), 1u);
        EXPECT_EQ(ads.Requests()[0].kind, c.kind);
        EXPECT_EQ(ads.Requests()[0].result, c.result);
    }
}

TEST(TestAdvertisingProvider, SecondRequestWhileShowingIsRefusedAndTheFirstCarriesOn)
{
    Engine engine;
    TestAdvertisingProvider ads;
    Answers first, second;
    ads.ShowRewardedVideo("Default", true, first.Callback());
    {
        // Captures in a scope of its own, so the count of one covers the refused request and
        // nothing logged by the later frames.
        LogCapture log;
        ads.ShowInterstitial("Default", false, second.Callback());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message,
                  "[TestAdvertisingProvider]: An advertisement is already showing; the request is refused.");
    }
    EXPECT_EQ(second.got, std::vector<bool>{false});
    EXPECT_TRUE(ads.IsShowing());
    // One frame more than the video's 180, so rounding in the summed time cannot leave it
    // unfinished.
    Frames(engine, 181);
    EXPECT_EQ(first.got, std::vector<bool>{true});
    ASSERT_EQ(ads.Requests().size(), 2u);
    EXPECT_EQ(ads.Requests()[0].kind, Kind::Interstitial); // finished order: the refusal first
    EXPECT_FALSE(ads.Requests()[0].result);

    // A callback may chain the next advertisement at once.
    Answers chained;
    // The provider must count the first advertisement as over before it calls back; otherwise this
    // request would be refused as a second one. The interstitial is then showing after the first
    // run of frames and answers within the next 121.
    ads.ShowRewardedVideo("Default", true, [&](bool) { ads.ShowInterstitial("Default", false, chained.Callback()); });
    Frames(engine, 181);
    EXPECT_TRUE(ads.IsShowing());
    Frames(engine, 121);
    EXPECT_EQ(chained.got, std::vector<bool>{true});
}

TEST(TestAdvertisingProvider, PageDestroyedEarlyAnswersFalseOnceInTheNextFrame)
{
    Engine engine;
    TestAdvertisingProvider ads;
    Answers answers;
    ads.ShowInterstitial("Default", false, answers.Callback());
    Frames(engine, 10);
    // The provider is not told about this; it has to notice that its page is gone.
    Object::Destroy(AdPage());
    Frames(engine, 1); // destruction takes effect at the end of this frame
    // By now the page no longer exists and IsShowing is false, but the answer waits for the next
    // frame.
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(ads.IsShowing());
    Frames(engine, 200);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    ASSERT_EQ(ads.Requests().size(), 1u);
    EXPECT_FALSE(ads.Requests()[0].result);
}

TEST(TestAdvertisingProvider, EngineTornDownMidShowNeverCallsBack)
{
    // Provider and counter are both created outside the engine's scope so they outlive it. The
    // callback holds its own share of the counter, so the count stays valid however long the
    // provider keeps the callback.
    auto ads = std::make_shared<TestAdvertisingProvider>();
    auto calls = std::make_shared<int>(0);
    {
        Engine engine;
        ads->ShowRewardedVideo("Default", true, [calls](bool) { ++*calls; });
        Frames(engine, 30);
    }
    EXPECT_EQ(*calls, 0);
    // A later engine neither finishes the old advertisement nor refuses the next one.
    Engine next;
    Answers answers;
    ads->ShowInterstitial("Default", false, answers.Callback());
    // Longer than an interstitial, so a leftover from the first engine would have had time to call
    // back too.
    Frames(next, 200);
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
}

TEST(TestAdvertisingProvider, WithoutAnEngineTheRequestIsRefused)
{
    TestAdvertisingProvider ads;
    Answers answers;
    LogCapture log;
    ads.ShowRewardedVideo("Default", true, answers.Callback());
    // With no engine there are no frames to count the time, so the answer comes inside the call,
    // along with one log entry.
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(TestAdvertisingProvider, PageSwallowsTouchesMeantForThePageBelow)
{
    Engine engine;
    RectTransform* ui = RectTransform::Create("UI");
    // Sorting order 100 lies below the advertisement's page, which must therefore take the touch
    // first.
    ui->gameObject().AddComponent<Canvas>()->SetSortingOrder(100);
    RectTransform* area = RectTransform::Create("Button", ui);
    // The button fills its parent, so a tap in the centre hits it unless something lies on top.
    area->Stretch();
    auto* image = area->gameObject().AddComponent<Image>();
    auto* button = area->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    EventSystem* events = EventSystem::EnsureCurrent();
    const Vector2 centre{540.0f, 960.0f};

    TestAdvertisingProvider ads;
    // A null callback is accepted; here only the page matters.
    ads.ShowInterstitial("Default", false, nullptr);
    Frames(engine, 2);
    events->InjectTap(0, centre);
    Frames(engine, 2);
    EXPECT_EQ(clicks, 0);
    // With the four frames before, this makes 134 frames or 2.23 s, so the interstitial is over
    // and its page gone. The same tap now reaches the button, which proves that the page had
    // blocked the first one.
    Frames(engine, 130);
    events->InjectTap(0, centre);
    Frames(engine, 2);
    EXPECT_EQ(clicks, 1);
}
