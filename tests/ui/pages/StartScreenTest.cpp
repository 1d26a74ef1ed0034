/*
 * Drives the start page through the fixture's world and checks what the player would see: coin
 * counter text, flying coin elements, button sounds, fade and page events. Tests that need a coin
 * cloud call StartClouds() before Start(); one leaves it out on purpose to cover the path without
 * a cloud. The wallet begins at 100 coins, which is where expected balances such as 140 and 255
 * come from. Time moves on only through Frames() and Seconds(), so a check placed straight after a
 * call sees the state before any animation has run.
 */
#include <string>

#include "StartScreenFixture.h"
#include "economy/CurrencyHelper.h"
#include "economy/Currency.h"
#include "platform/ui/CanvasGroup.h"

using namespace Kestova;
using namespace Platform;
using namespace StartScreenTest;

namespace {

struct StartScreen : StartScreenWorld {
    CurrencyCloud* clouds = nullptr;

    void StartClouds()
    {
        database->currencies[0]->floatingCloud.addToCloud = true;
        clouds = GameObject::Create("Currency Cloud")->AddComponent<CurrencyCloud>();
        Frames(1);
        // A fatal assertion in a helper leaves the helper alone, so the calling test carries on
        // after a failure here.
        ASSERT_TRUE(CurrencyCloud::IsRegistered("Coins"));
    }

    // Elements flying into the coin counter: the cloud parents them under a "Fake Target" next
    // to the counter's icon.
    int FlyingCoins() const
    {
        // Sums over every matching child, so clouds that overlap are counted together, and a panel
        // without any gives 0.
        int n = 0;
        Transform& panel = coinsPanel->transform();
        for (int i = 0; i < panel.childCount(); ++i)
            if (Transform* child = panel.GetChild(i); child->gameObject().GetName() == "Fake Target")
                n += child->childCount();
        return n;
    }
};

} // namespace

// The game controller credits a run's reward before the cloud flies: the page never touches the
// wallet, it only shows the coins landing.
TEST_F(StartScreen, CloudElementsFollowTheRewardWithinFiveAndTwenty)
{
    StartClouds();
    Start();
    struct Case { int reward, elements; };
    // The rewards cover the lower bound, a count in between and the upper bound.
    for (const Case c : {Case{35, 5}, Case{120, 12}, Case{500, 20}}) {
        SCOPED_TRACE(c.reward);
        const int before = Coins();
        screen->PlayCoinsCloud(c.reward);
        EXPECT_EQ(FlyingCoins(), c.elements);
        // Long enough for the flight to end, so the next case starts again from zero elements.
        Seconds(3.0);
        EXPECT_EQ(Coins(), before) << "the cloud credits nothing";
        EXPECT_EQ(FlyingCoins(), 0);
    }
}

TEST_F(StartScreen, TheCounterHoldsFlyingCoinsBackUntilTheFirstArrival)
{
    StartClouds();
    Start();
    Kestova::CurrencyController::Add(Kestova::CurrencyType::Coins, 155); // the controller's credit
    screen->PlayCoinsCloud(120);
    Seconds(0.1);
    screen->PlayCoinsCloud(35);
    // Zero and negative rewards must leave the pending sum at 120 + 35 = 155.
    screen->PlayCoinsCloud(0);
    screen->PlayCoinsCloud(-50);
    EXPECT_EQ(screen->PendingCloudReward(), 155);
    // The wallet already holds 255; less the 155 still in flight, the counter reads 100.
    EXPECT_EQ(coinsPanel->Text(), Kestova::CurrencyHelper::Format(100)) << "the counter lags the wallet";

    int landedAt = -1;
    // Stops at the first frame with nothing pending; landedAt stays -1 if 200 frames pass without
    // one.
    for (int frame = 0; frame < 200 && landedAt < 0; ++frame) {
        Frames(1);
        if (screen->PendingCloudReward() == 0)
            landedAt = frame;
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_EQ(coinsPanel->Text(), Kestova::CurrencyHelper::Format(255)) << "both rewards shown at the first arrival";
    Seconds(3.0);
    EXPECT_EQ(Coins(), 255);
}

TEST_F(StartScreen, WithoutACoinCloudTheCounterShowsTheWalletAtOnce)
{
    // StartClouds() is left out, so no reward may be held back: 100 + 40 shows as 140 without a
    // frame passing.
    Start();
    Kestova::CurrencyController::Add(Kestova::CurrencyType::Coins, 40);
    screen->PlayCoinsCloud(40);
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(screen->PendingCloudReward(), 0);
    EXPECT_EQ(coinsPanel->Text(), Kestova::CurrencyHelper::Format(140));
}

TEST_F(StartScreen, ButtonsPlayTheSoundAndMissingPagesAreSkippedQuietly)
{
    Button* modifiers = StartScreenWorld::Control<Button>("Modifiers Button", screen->safeAreaRectTransform.Get());
    Button* progression = StartScreenWorld::Control<Button>("Progression Button", screen->safeAreaRectTransform.Get());
    screen->modifiersButton = modifiers;
    screen->progressionButton = progression;
    Start();
    int taps = 0;
    screen->OnTapToStart.Add([&taps] { ++taps; });

    EXPECT_TRUE(screen->tapToStartButton->Click());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(modifiers->Click());
    EXPECT_TRUE(progression->Click());
    // One sound for each of the three clicks above.
    EXPECT_EQ(Played("button_sound"), 3);
    EXPECT_TRUE(ScreenShown()) << "no progression page: the start screen stays";
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
    // Still 1: the other two buttons must not count as a tap to start.
    EXPECT_EQ(taps, 1);
}

TEST_F(StartScreen, ShowFadesInAndReportsTheCheckpointHideIsImmediate)
{
    controller->Init();
    controller->InitPages();
    EXPECT_EQ(screen->UpgradeSlots().size(), 2u);
    int opened = 0;
    UIController::PageOpened().Add([&opened](UIPage*, std::type_index) { ++opened; });
    UIController::ShowPage(screen);
    // The opened event waits for the end of the fade, 0.12 s + 0.18 s = 0.3 s later at most.
    EXPECT_EQ(opened, 0);
    Seconds(0.12);
    EXPECT_NEAR(screen->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.1f) << "fades in from transparent";
    Seconds(0.18);
    EXPECT_EQ(opened, 1);
    bool checkpoint = false;
    for (const std::string& message : facade.Messages())
        checkpoint |= message.find("Start screen opened") != std::string::npos;
    EXPECT_TRUE(checkpoint);

    UIController::HidePage(screen);
    EXPECT_FALSE(ScreenShown());
    // Hidden counters stop listening; shown again they catch up with the balance.
    CurrencyController::Add(CurrencyType::Coins, 23);
    // The wallet holds 123 by now, but the hidden counter keeps its old text.
    EXPECT_EQ(coinsPanel->Text(), "100");
    UIController::ShowPage(screen);
    EXPECT_EQ(coinsPanel->Text(), "123");
}
