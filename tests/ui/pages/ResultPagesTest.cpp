/*
 * Drives the two result pages through their whole life: the reward counts up, the buttons appear,
 * a video may double the reward, and continue hands it on after an interstitial. One fixture
 * template builds either page with the same layout and plays the game controller's part, with a
 * reward owner that decides on doubling. Most tests run on the fixture's fake ads, which keep each
 * callback until the test calls it, so late, repeated and failed answers can be played in a chosen
 * order. A result must be set before its page is shown, and time moves only when a test steps it.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "RunPagesFixture.h"
#include "economy/CurrencyHelper.h"
#include "game/flow/RunRewardController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "startup/LogManager.h"
#include "ui/pages/UILevelComplete.h"
#include "ui/pages/UIRunResult.h"

using namespace Kestova;
using namespace Platform;
using namespace RunPagesTest;

namespace {

// One result page with the scene's layout: Panel/{texts, Skip Button, Buttons/{Double, Continue}}.
template <class Page>
struct ResultPage : RunPages {
    // Members are initialised in the order they are declared, so the page must stay above the
    // panel, and the panel above the texts and buttons placed in it.
    Page* page = AddPage<Page>(std::is_same_v<Page, UIRunResult> ? "Run Result" : "Level Complete");
    RectTransform* panel = RectTransform::Create("Panel", RectOf(page));
    Text* reward = AddText("Reward", panel);
    Text* distance = AddText("Distance", panel);
    Text* time = AddText("Time", panel);
    Text* topSpeed = AddText("Top Speed", panel);
    Text* coins = AddText("Coins", panel);
    Button* skip = AddButton("Skip Button", panel);
    RectTransform* buttons = RectTransform::Create("Buttons", panel);
    Button* twice = AddButton("Double Button", buttons);
    Button* next = AddButton("Continue Button", buttons);
    std::vector<int> continued; // the reward the page showed at each continue
    int opened = 0, closed = 0;
    // The reward's owner, as the game controller holds it: the page only asks it to double.
    Kestova::RunRewardController owner;
    // Raised by each ShowWith, so the owner sees a new attempt every time and a doubling granted
    // for an earlier one does not carry over.
    int attempt = 0;

    // Wires the page by hand, then calls Start, and only then listens to its events. The handlers
    // capture this fixture, which therefore has to outlive any callback a test fires.
    ResultPage()
    {
        page->safeAreaRectTransform = panel;
        page->panelScalable = panel;
        page->buttonsScalable = buttons;
        page->rewardText = reward;
        page->distanceText = distance;
        page->skipButton = skip;
        page->doubleButton = twice;
        page->continueButton = next;
        // The branch is dropped at compile time for the run result, so that page needs no time,
        // top speed or coins fields.
        if constexpr (std::is_same_v<Page, UILevelComplete>) {
            page->timeText = time;
            page->topSpeedText = topSpeed;
            page->coinsText = coins;
        }
        Start();
        page->OnContinuePressed.Add([this] { continued.push_back(page->Reward()); });
        page->OnDoublePressed.Add([this] {
            // The answer may come after the page is destroyed. The reference then gives null and
            // the doubled reward is not shown, where a plain pointer would dangle.
            Platform::Ref<Page> shown(page);
            owner.RequestDouble([shown](int doubled) {
                if (Page* p = shown.Get())
                    p->ShowDoubledReward(doubled);
            });
        });
        UIController::PageOpened().Add([this](UIPage*, std::type_index) { ++opened; });
        UIController::PageClosed().Add([this](UIPage*, std::type_index) { ++closed; });
    }
    // The owner must know the amount before the page can ask it to double, and the page must have
    // its result before it is shown, because the count starts from there.
    void ShowWith(int amount)
    {
        owner.Decide(++attempt, amount);
        if constexpr (std::is_same_v<Page, UIRunResult>)
            page->SetResult(12.5f, amount);
        else
            page->SetResult(12.5f, 30.0f, 10.0f, 0, amount);
        UIController::ShowPage(page);
    }
    bool ButtonsShown() const { return buttons->gameObject().activeSelf(); }
    // The text on screen, which lags behind page->Reward() while a count runs. Tests compare both
    // to tell the shown value from the one handed over.
    std::string Reward() const { return reward->text(); }
};

using RunResult = ResultPage<UIRunResult>;
using LevelComplete = ResultPage<UILevelComplete>;
using Ints = std::vector<int>;

} // namespace

// The count waits 0.35 s and then runs for 1 s, so it ends at 1.35 s. The steps below add up to
// 0.3, 0.45, 0.85 and 1.4 s, each on one side of a change.
TEST(ResultPages, CountUpTimeline)
{
    RunResult p;
    LogManager::Capture log;
    p.ShowWith(100);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Run result opened"));
    // 12.5 lies halfway and rounds to the even 12.
    EXPECT_EQ(p.distance->text(), "12m");
    EXPECT_EQ(p.Reward(), "+0");
    EXPECT_TRUE(p.skip->gameObject().activeSelf());
    EXPECT_FALSE(p.ButtonsShown());

    p.Seconds(0.3);
    EXPECT_EQ(p.Reward(), "+0") << "the count waits 0.35 s";
    EXPECT_EQ(p.opened, 0);
    p.Seconds(0.15); // 0.45 s: the panel is in
    EXPECT_EQ(p.opened, 1);
    p.Seconds(0.4); // 0.85 s: half of the count, eased out
    // At 0.85 s the count is 0.5 s in. A quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75, so 75 of
    // the 100 are shown.
    EXPECT_EQ(p.Reward(), "+75");
    EXPECT_FALSE(p.page->IsRevealed());
    p.Seconds(0.55); // 1.4 s
    EXPECT_EQ(p.Reward(), "+100");
    EXPECT_TRUE(p.page->IsRevealed());
    EXPECT_FALSE(p.skip->gameObject().activeSelf());
    EXPECT_TRUE(p.ButtonsShown());
    EXPECT_TRUE(p.twice->gameObject().activeSelf());
    // The button row scales in after the reveal, and 0.4 s is enough for it to reach full size.
    p.Seconds(0.4);
    EXPECT_FLOAT_EQ(p.buttons->transform().localScale().x, 1.0f);
}

// A count from 0 to 0 has no visible steps but must still finish, because its end is what reveals
// the buttons.
TEST(ResultPages, RewardZeroCountsToPlusZeroAndReveals)
{
    RunResult p;
    p.ShowWith(0);
    p.Seconds(1.5);
    EXPECT_EQ(p.Reward(), "+0");
    EXPECT_TRUE(p.page->IsRevealed());
}

// At 0.2 s the count has not begun. The skip must cancel the waiting count as well as a running
// one, or the text would fall back and count up again later.
TEST(ResultPages, SkipInTheDelayShowsTheFinalRewardAndButtonsAtOnce)
{
    RunResult p;
    p.ShowWith(1500);
    p.Seconds(0.2);
    EXPECT_TRUE(p.skip->Click());
    EXPECT_EQ(p.Reward(), "+" + CurrencyHelper::Format(1500));
    EXPECT_TRUE(p.page->IsRevealed());
    EXPECT_FALSE(p.skip->gameObject().activeSelf());
    EXPECT_TRUE(p.ButtonsShown());
    EXPECT_FLOAT_EQ(p.buttons->transform().localScale().x, 1.0f) << "no scale-in after a skip";
    p.Seconds(1.5);
    EXPECT_EQ(p.Reward(), "+" + CurrencyHelper::Format(1500)) << "the count was cancelled";
    EXPECT_EQ(p.ButtonSounds(), 1);
}

// Uses the timed test provider in place of the fixture's fake, so the video and the interstitial
// end by themselves as time is stepped. The requests it recorded are checked at the end, in order.
TEST(ResultPages, DoubleWithTheTestProviderCreditsTwiceOnce)
{
    RunResult p;
    auto ads = std::make_shared<TestAdvertisingProvider>();
    Advertising::SetProvider(ads);
    p.ShowWith(40);
    p.skip->Click();
    ASSERT_TRUE(p.twice->Click());
    EXPECT_TRUE(ads->IsShowing());
    // Just past the length of the test video, whose end reports success and doubles 40 to 80.
    p.Seconds(3.05);
    EXPECT_TRUE(p.page->IsDoubled());
    EXPECT_EQ(p.page->Reward(), 80);
    EXPECT_FALSE(p.twice->gameObject().activeSelf()) << "run result hides the double button";
    p.Seconds(0.7);
    EXPECT_EQ(p.Reward(), "+80");

    ASSERT_TRUE(p.next->Click());
    // Continue is locked at once, while the interstitial is still showing, so it cannot be pressed
    // twice.
    EXPECT_FALSE(p.next->interactable());
    p.Seconds(2.05);
    EXPECT_EQ(p.continued, Ints{80});
    ASSERT_EQ(ads->Requests().size(), 2u);
    EXPECT_EQ(ads->Requests()[0].kind, TestAdvertisingProvider::Kind::RewardedVideo);
    EXPECT_TRUE(ads->Requests()[0].flag) << "asks for the error message";
    EXPECT_EQ(ads->Requests()[1].kind, TestAdvertisingProvider::Kind::Interstitial);
    EXPECT_FALSE(ads->Requests()[1].flag) << "does not ignore the conditions";
    EXPECT_EQ(ads->Requests()[1].analyticsEvent, "Default");
}

// Calls one stored callback three times. The failure must leave the reward at 40 and still allow a
// later success. The second success must not double again, which would give 160.
TEST(ResultPages, SecondVideoSuccessAndFailuresChangeNothing)
{
    RunResult p;
    p.ShowWith(40);
    p.skip->Click();
    p.twice->Click();
    ASSERT_EQ(p.ads->videos.size(), 1u);
    EXPECT_EQ(p.ads->log[0], "video Default true");
    p.ads->videos[0](false);
    EXPECT_FALSE(p.page->IsDoubled());
    EXPECT_EQ(p.page->Reward(), 40);
    p.ads->videos[0](true);
    p.ads->videos[0](true);
    EXPECT_EQ(p.page->Reward(), 80) << "doubled once";
    p.twice->Click(); // hidden now: no second video
    EXPECT_EQ(p.ads->videos.size(), 1u);
}

// The provider has to report no video before the page is shown, since that decides whether the
// double button appears.
TEST(ResultPages, NoVideoLoadedOffersNothing)
{
    RunResult p;
    p.ads->loaded = false;
    p.ShowWith(40);
    p.Seconds(1.5);
    EXPECT_FALSE(p.twice->gameObject().activeSelf());
    p.page->Double(); // pressed anyway
    EXPECT_TRUE(p.ads->videos.empty());
    EXPECT_EQ(p.page->Reward(), 40);
    // No button was clicked through the interface, so the one sound comes from Double itself,
    // which plays it even when no video can be offered.
    EXPECT_EQ(p.ButtonSounds(), 1);
}

// Continue cuts the running count from 40 to 80 short and shows the end value. The reward is
// handed over once, when the interstitial answers. A second answer, or another video success after
// that, changes nothing.
TEST(ResultPages, ContinueDuringTheDoubleCountHandsTheFullRewardOnceAfterTheInterstitial)
{
    RunResult p;
    p.ShowWith(40);
    p.skip->Click();
    p.twice->Click();
    p.ads->videos[0](true);
    p.Seconds(0.1); // the double count is running
    EXPECT_TRUE(p.page->IsCounting());
    p.next->Click();
    p.page->Continue(); // a second press goes nowhere
    EXPECT_EQ(p.Reward(), "+80");
    ASSERT_EQ(p.ads->interstitials.size(), 1u);
    EXPECT_EQ(p.ads->log.back(), "interstitial Default false");
    EXPECT_TRUE(p.continued.empty()) << "waits for the interstitial";
    p.Seconds(1.0);
    EXPECT_EQ(p.Reward(), "+80");
    p.ads->interstitials[0](true);
    p.ads->interstitials[0](false);
    EXPECT_EQ(p.continued, Ints{80});
    p.ads->videos[0](true);
    EXPECT_EQ(p.page->Reward(), 80);
}

// At 0.6 s the count is 0.25 s in and the button row is still hidden, so Continue is called
// directly. The whole 70 is handed over, not the part counted so far.
TEST(ResultPages, ContinueDuringTheFirstCountHandsTheFullReward)
{
    RunResult p;
    p.ShowWith(70);
    p.Seconds(0.6);
    p.page->Continue();
    p.ads->interstitials[0](false); // not displayed: continue all the same
    EXPECT_EQ(p.continued, Ints{70});
    EXPECT_EQ(p.Reward(), "+70");
    p.Seconds(1.5);
    EXPECT_EQ(p.Reward(), "+70");
}

// With no provider nobody would ever call back, so continue has to finish within the click. The
// check follows without stepping time.
TEST(ResultPages, WithoutAnyProviderContinueGoesOnAtOnce)
{
    RunResult p;
    Advertising::SetProvider(nullptr);
    p.ShowWith(5);
    p.Seconds(1.5);
    EXPECT_FALSE(p.twice->gameObject().activeSelf());
    p.next->Click();
    EXPECT_EQ(p.continued, Ints{5});
}

// Both callbacks stored at index 0 belong to the result of 40. They arrive while the result of 10
// is shown and must not double it to 20 or continue it. Only the interstitial at index 1,
// requested by the second result, may do that.
TEST(ResultPages, LateCallbacksOfAnEarlierResultAreIgnored)
{
    RunResult p;
    p.ShowWith(40);
    p.skip->Click();
    p.twice->Click();
    p.next->Click();
    UIController::HidePage(p.page);
    p.Seconds(0.3);
    p.ShowWith(10); // the next attempt
    p.ads->videos[0](true);
    p.ads->interstitials[0](true);
    EXPECT_EQ(p.page->Reward(), 10);
    EXPECT_FALSE(p.page->IsDoubled());
    EXPECT_TRUE(p.continued.empty());
    p.Seconds(1.5);
    p.next->Click();
    p.ads->interstitials[1](true);
    EXPECT_EQ(p.continued, Ints{10});
}

TEST(ResultPages, PageDestroyedWhileAnAdShowsIsNotCalledBack)
{
    RunResult p;
    p.ShowWith(40);
    p.skip->Click();
    p.twice->Click();
    p.next->Click();
    Object::Destroy(&p.page->gameObject());
    p.Frames(1);
    p.ads->videos[0](true);
    p.ads->interstitials[0](true);
    EXPECT_TRUE(p.continued.empty());
    p.Frames(5);
}

TEST(ResultPages, HiddenBeforeThePanelIsInReportsClosedOnly)
{
    RunResult p;
    p.ShowWith(100);
    p.Seconds(0.1);
    // The fade is about half done at 0.1 s. The wide tolerance allows for frame steps and easing.
    EXPECT_NEAR(p.page->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.1f) << "the background fades in";
    UIController::HidePage(p.page);
    // Runs to 0.7 s, past the 0.45 s at which CountUpTimeline sees the opening reported.
    p.Seconds(0.6);
    EXPECT_EQ(p.closed, 1);
    EXPECT_EQ(p.opened, 0) << "a page already closed does not report opening afterwards";
    EXPECT_FALSE(p.page->IsPageDisplayed());
}

// A layout may put the double button outside the row that waits for the count.
TEST(ResultPages, DoubledDuringTheFirstCountStillReveals)
{
    RunResult p;
    p.ShowWith(40);
    // 0.15 s into the first count, with the button row still hidden, hence the direct call to
    // Double.
    p.Seconds(0.5);
    p.page->Double();
    p.ads->videos[0](true);
    // Brings the time to 1.2 s, before the first count would have ended at 1.35 s. The reveal must
    // therefore come from the double count that replaced it.
    p.Seconds(0.7);
    EXPECT_EQ(p.Reward(), "+80");
    EXPECT_TRUE(p.page->IsRevealed());
    EXPECT_FALSE(p.skip->gameObject().activeSelf());
    EXPECT_TRUE(p.ButtonsShown());
    EXPECT_FALSE(p.twice->gameObject().activeSelf());
}

// The text must freeze where the count stood when the page was hidden. The close is reported
// between 0.1 and 0.25 s later, once the fade is over, and the cancelled count must not reveal the
// buttons.
TEST(ResultPages, HideCancelsTheCountAndFadesOut)
{
    RunResult p;
    p.ShowWith(100);
    p.Seconds(0.6);
    UIController::HidePage(p.page);
    const std::string shown = p.Reward();
    p.Seconds(0.1);
    EXPECT_EQ(p.closed, 0);
    p.Seconds(0.15);
    EXPECT_EQ(p.closed, 1);
    p.Seconds(1.0);
    EXPECT_EQ(p.Reward(), shown);
    EXPECT_FALSE(p.page->IsRevealed());
}

// Distance rounds halves to even, so 13.5 gives 14. Time drops the fraction, so 59.6 s stays 0:59.
// Speed comes in metres per second: 25 * 3.6 = 90 km/h.
TEST(LevelComplete, Statistics)
{
    LevelComplete p;
    LogManager::Capture log;
    p.page->SetResult(13.5f, 59.6f, 25.0f, 1500, 20);
    UIController::ShowPage(p.page);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level complete opened"));
    EXPECT_EQ(p.distance->text(), "14m");
    EXPECT_EQ(p.time->text(), "0:59");
    EXPECT_EQ(p.topSpeed->text(), "90 km/h");
    EXPECT_EQ(p.coins->text(), CurrencyHelper::Format(1500));
    EXPECT_EQ(p.Reward(), "+0");

    // Negative times show as zero, and minutes run past 59 without an hour field: 3725 s is 62 *
    // 60 + 5.
    const std::pair<float, const char*> times[] = {
        {65.0f, "1:05"}, {0.0f, "0:00"}, {-3.0f, "0:00"}, {600.99f, "10:00"}, {3725.0f, "62:05"}};
    for (auto [seconds, text] : times)
        EXPECT_EQ(UILevelComplete::FormatDuration(seconds), text) << seconds;
}

// Unlike the run result, this page keeps the used double button in place and only disables it.
TEST(LevelComplete, DoubleButtonStaysVisibleAndIsMadeNonInteractable)
{
    LevelComplete p;
    p.ShowWith(30);
    p.skip->Click();
    EXPECT_TRUE(p.twice->gameObject().activeSelf());
    EXPECT_TRUE(p.twice->interactable());
    p.twice->Click();
    p.ads->videos[0](true);
    EXPECT_EQ(p.page->Reward(), 60);
    EXPECT_TRUE(p.twice->gameObject().activeSelf());
    EXPECT_FALSE(p.twice->interactable());
    p.next->Click();
    p.ads->interstitials[0](true);
    EXPECT_EQ(p.continued, Ints{60});
}

TEST(LevelComplete, NoVideoLoadedLeavesTheDoubleButtonVisibleButNonInteractable)
{
    LevelComplete p;
    p.ads->loaded = false;
    p.ShowWith(30);
    p.skip->Click();
    EXPECT_TRUE(p.twice->gameObject().activeSelf());
    EXPECT_FALSE(p.twice->interactable());
}
