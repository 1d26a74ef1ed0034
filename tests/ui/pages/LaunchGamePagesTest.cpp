/*
 * Checks the launch page and the in-game page as the page controller shows and hides them. The
 * shared fixture builds both with their references wired, then time is advanced in steps that land
 * inside or after a fade, so alpha and the opened and closed counters reveal when a transition
 * runs and when it is reported. A last test leaves the references unset and runs the same calls.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "RunPagesFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "startup/LogManager.h"
#include "ui/pages/UIGame.h"
#include "ui/pages/UILaunch.h"

using namespace Kestova;
using namespace Platform;
using namespace RunPagesTest;

namespace {

// Members are initialised in the order they are declared, after the RunPages base, and the later
// ones use the earlier: the safe areas need their page, the buttons and gauge parts need their
// parent. Reordering them would pass uninitialised pointers.
struct Pages : RunPages {
    UILaunch* launch = AddPage<UILaunch>("Launch");
    UIGame* game = AddPage<UIGame>("Game");
    RectTransform* launchSafe = RectTransform::Create("Safe Area", RectOf(launch));
    Button* back = AddButton("Back Button", launchSafe);
    RectTransform* indicator = RectTransform::Create("Pull Indicator", launchSafe);
    Image* pullFill = AddImage("Fill", indicator);
    Text* pullText = AddText("Percent", indicator);
    RectTransform* gameSafe = RectTransform::Create("Safe Area", RectOf(game));
    Button* restart = AddButton("Restart Button", gameSafe);
    int opened = 0, closed = 0;

    Pages()
    {
        launch->safeAreaRectTransform = launchSafe;
        launch->backButton = back;
        launch->pullIndicator = &indicator->gameObject();
        launch->pullFill = pullFill;
        launch->pullText = pullText;
        game->safeAreaRectTransform = gameSafe;
        game->restartButton = restart;
        // The references are in place before Start, and the counters subscribe after it, so they
        // count only what a test itself causes.
        Start();
        UIController::PageOpened().Add([this](UIPage*, std::type_index) { ++opened; });
        UIController::PageClosed().Add([this](UIPage*, std::type_index) { ++closed; });
    }
};

} // namespace

TEST(UILaunch, PullGauge)
{
    Pages p;
    p.launch->SetPullIndicatorActive(true);
    EXPECT_TRUE(p.indicator->gameObject().activeSelf());
    EXPECT_EQ(p.pullText->text(), "0%");
    struct Case {
        float tension;
        float fill;
        const char* text;
    };
    // The tension is clamped to 1 and scaled by pullFillMax, 0.5 by default: 0.5 gives a fill of
    // 0.25 and "50%", while 1.4 is treated as 1. For 0.125 the text shows 12, not 13, for 12.5
    // percent.
    const Case cases[] = {{1.0f, 0.5f, "100%"}, {0.5f, 0.25f, "50%"}, {0.125f, 0.0625f, "12%"}, {1.4f, 0.5f, "100%"}};
    for (const Case& c : cases) {
        p.launch->SetPull(c.tension);
        EXPECT_FLOAT_EQ(p.pullFill->fillAmount(), c.fill) << c.tension;
        EXPECT_EQ(p.pullText->text(), c.text) << c.tension;
    }
    // The maximum is read on every SetPull, so a changed value counts from the next call. It
    // scales the fill only.
    p.launch->pullFillMax = 0.8f;
    p.launch->SetPull(1.0f);
    EXPECT_FLOAT_EQ(p.pullFill->fillAmount(), 0.8f);
    p.launch->SetPullIndicatorActive(false);
    EXPECT_FALSE(p.indicator->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(p.pullFill->fillAmount(), 0.0f) << "switching the gauge resets the pull";
}

TEST(UILaunch, ShowFadesInHideIsImmediateAndBackIsReported)
{
    Pages p;
    int backs = 0;
    p.launch->OnBackPressed.Add([&] { ++backs; });
    LogManager::Capture log;
    // Hides the back button first; otherwise the check after ShowPage would pass without the page
    // doing anything.
    p.launch->SetChromeVisible(false);
    UIController::ShowPage(p.launch);
    EXPECT_TRUE(p.back->gameObject().activeSelf()) << "showing brings the back button back";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Launch opened"));
    // About the middle of the fade. The opened event must not come yet; it is due by 0.25 s.
    p.Seconds(0.1);
    EXPECT_EQ(p.opened, 0);
    EXPECT_NEAR(p.launch->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.1f) << "fades in from transparent";
    p.Seconds(0.15);
    EXPECT_EQ(p.opened, 1);

    EXPECT_TRUE(p.back->Click());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(p.ButtonSounds(), 1);
    p.launch->SetChromeVisible(false);
    // A click on a hidden button is refused and returns false.
    EXPECT_FALSE(p.back->Click());

    UIController::HidePage(p.launch);
    EXPECT_EQ(p.closed, 1) << "hidden at once";
    EXPECT_FALSE(p.launch->IsPageDisplayed());
    // Hiding leaves alpha at 1, so the next show has to start from transparent again. Without that
    // reset the check for about 0.5 would find a fully opaque page.
    EXPECT_FLOAT_EQ(p.launch->gameObject().GetComponent<CanvasGroup>()->alpha(), 1.0f);
    UIController::ShowPage(p.launch);
    p.Seconds(0.1);
    EXPECT_NEAR(p.launch->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.1f) << "and again on the next show";
}

TEST(UIGame, FadesBothWaysAndReportsRestart)
{
    Pages p;
    int restarts = 0;
    p.game->OnRestartPressed.Add([&] { ++restarts; });
    LogManager::Capture log;
    UIController::ShowPage(p.game);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Game HUD opened"));
    p.Seconds(0.1);
    EXPECT_NEAR(p.game->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.1f) << "the first show fades in too";
    p.Seconds(0.15);
    EXPECT_EQ(p.opened, 1);
    EXPECT_TRUE(p.restart->Click());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(p.ButtonSounds(), 1);

    // Unlike the launch page, this one fades out: closed is reported only once the fade is over,
    // and alpha then stays at 0.
    UIController::HidePage(p.game);
    p.Seconds(0.1);
    EXPECT_EQ(p.closed, 0);
    p.Seconds(0.15);
    EXPECT_EQ(p.closed, 1);
    EXPECT_FLOAT_EQ(p.game->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.0f);
}

TEST(UILaunch, OptionalButtonsMayBeMissing)
{
    // Uses the plain fixture, so safe areas, buttons and gauge parts are all unset and every call
    // has to skip what is missing.
    RunPages r;
    UILaunch* launch = r.AddPage<UILaunch>("Launch");
    UIGame* game = r.AddPage<UIGame>("Game");
    r.Start();
    launch->SetChromeVisible(true);
    launch->SetPullIndicatorActive(true);
    UIController::ShowPage(launch);
    UIController::ShowPage(game);
    r.Seconds(0.3);
    EXPECT_TRUE(game->IsPageDisplayed());
}
