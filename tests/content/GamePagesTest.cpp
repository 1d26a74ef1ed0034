// The game scene's pages as authored: the object paths the autoplayer and scripts rely on, the
// buttons hittable where they are drawn on several screens, and one attempt played through the
// pages with injected touches only.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "economy/CurrencyController.h"
#include "economy/CurrencyHelper.h"
#include "economy/CurrencyUIPanelSimple.h"
#include "economy/cloud/CurrencyCloud.h"
#include "game/core/RunCoinsController.h"
#include "game/flow/GameController.h"
#include "game/flow/IRunCycleObserver.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsDatabase.h"
#include "economy/upgrades/BaseUpgrade.h"
#include "game/launch/AimDragInput.h"
#include "game/launch/TimingAimInput.h"
#include "game/launch/TouchMoveInput.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Mathf.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"
#include "ui/pages/RunHUD.h"
#include "ui/pages/UIGame.h"
#include "ui/pages/UILaunch.h"
#include "ui/pages/UILevelComplete.h"
#include "ui/pages/UIProgression.h"
#include "ui/pages/UIRunResult.h"
#include "ui/pages/UIStartScreen.h"
#include "ui/pages/UpgradeSlot.h"

using namespace Kestova;
using namespace Platform;
using KestovaTest::At;
using KestovaTest::BootedGame;
using KestovaTest::ScreenCentre;
using KestovaTest::TapOn;

namespace {

// Watches the run cycle the way the session's event log does.
struct RunWatch : Kestova::IRunCycleObserver {
    std::function<void(const Kestova::RunOutcome&)> ended;
    std::function<void()> restarted;
    RunWatch() { Kestova::GameController::AddObserver(*this); }
    ~RunWatch() override { Kestova::GameController::RemoveObserver(*this); }
    void OnRunEnded(const Kestova::RunOutcome& outcome) override
    {
        if (ended)
            ended(outcome);
    }
    void OnRunRestarted(int) override
    {
        if (restarted)
            restarted();
    }
};


const char* const PagePaths[] = {"UI/Start Screen", "UI/Launch", "UI/Game", "UI/Run Result", "UI/Level Complete"};

// Buttons by path; `safe` ones lie inside the safe area.
struct ButtonPath {
    const char* page;
    const char* path;
    bool safe;
};
const ButtonPath Buttons[] = {
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Tap To Start", true},
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Settings Button", true},
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Progression Button", true},
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Modifiers Button", true},
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Shop/Launch Power/Buy Button", true},
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Shop/Car/Buy Button", true},
    {"UI/Start Screen", "UI/Start Screen/Safe Area/Shop/Income/Buy Button", true},
    {"UI/Launch", "UI/Launch/Safe Area/Back Button", true},
    {"UI/Game", "UI/Game/Safe Area/Restart Button", true},
    {"UI/Run Result", "UI/Run Result/Panel/Skip Button", false},
    {"UI/Run Result", "UI/Run Result/Panel/Buttons/Double Button", false},
    {"UI/Run Result", "UI/Run Result/Panel/Buttons/Continue Button", false},
    {"UI/Level Complete", "UI/Level Complete/Panel/Skip Button", false},
    {"UI/Level Complete", "UI/Level Complete/Panel/Buttons/Double Button", false},
    {"UI/Level Complete", "UI/Level Complete/Panel/Buttons/Continue Button", false},
};

// Only one page's canvas on (as when it is the page shown), the others off; undone on scope exit.
class OnlyPage {
public:
    explicit OnlyPage(const std::string& shown)
    {
        for (const char* path : PagePaths) {
            auto* page = At<UIPage>(path);
            if (!page || !page->Canvas())
                continue;
            saved.push_back({page->Canvas(), page->Canvas()->enabled(), page->GraphicRaycaster(),
                             page->GraphicRaycaster() && page->GraphicRaycaster()->enabled()});
            page->Canvas()->SetEnabled(shown == path);
            if (page->GraphicRaycaster())
                page->GraphicRaycaster()->SetEnabled(true);
        }
    }
    ~OnlyPage()
    {
        for (const Saved& s : saved) {
            s.canvas->SetEnabled(s.canvasOn);
            if (s.raycaster)
                s.raycaster->SetEnabled(s.raycasterOn);
        }
    }

private:
    struct Saved {
        Canvas* canvas;
        bool canvasOn;
        Behaviour* raycaster;
        bool raycasterOn;
    };
    std::vector<Saved> saved;
};

// The button a finger at the centre of `path` presses, or nullptr.
GameObject* ButtonUnderCentre(const char* path)
{
    GameObject* hit = EventSystem::EnsureCurrent()->RaycastTop(ScreenCentre(path));
    Button* button = hit ? hit->GetComponentInParent<Button>() : nullptr;
    return button ? &button->gameObject() : nullptr;
}

bool Inside(const Rect& inner, const Rect& outer)
{
    constexpr float slack = 0.5f; // px of rounding
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Where the object comes in the drawing of the UI root: a canvas draws its hierarchy depth-first,
// so a larger number is drawn later, over a smaller one. -1 outside the root.
int DrawIndex(const GameObject& object)
{
    int index = 0, found = -1;
    auto walk = [&](auto& self, const Transform& t) -> void {
        if (&t.gameObject() == &object)
            found = index;
        ++index;
        for (int i = 0; i < t.childCount(); ++i)
            self(self, *t.GetChild(i));
    };
    if (GameObject* root = FindByPath("UI"))
        walk(walk, root->transform());
    return found;
}

} // namespace

// Every path of the content contract exists with the component the game looks for there, and
// the game controller is wired to the moved inputs and the run HUD.
TEST(GamePages, EveryContractPathCarriesItsComponentAndTheControllerIsWired)
{
    BootedGame game;
    EXPECT_EQ(game.log->Count(LogType::Error), 0) << "no error during the start";
    EXPECT_EQ(game.log->Count(LogType::Warning), 0) << "no warning during the start";

    EXPECT_NE(At<UIStartScreen>("UI/Start Screen"), nullptr);
    EXPECT_NE(At<UILaunch>("UI/Launch"), nullptr);
    EXPECT_NE(At<UIGame>("UI/Game"), nullptr);
    EXPECT_NE(At<UIRunResult>("UI/Run Result"), nullptr);
    EXPECT_NE(At<UILevelComplete>("UI/Level Complete"), nullptr);
    for (const char* path : PagePaths) {
        auto* page = At<UIPage>(path);
        ASSERT_NE(page, nullptr) << path;
        EXPECT_NE(page->Canvas(), nullptr) << path;
        EXPECT_NE(page->GraphicRaycaster(), nullptr) << path;
        const std::vector<UIPage*> registered = UIController::Instance()->Pages();
        EXPECT_NE(std::find(registered.begin(), registered.end(), page), registered.end()) << path << " is registered";
    }
    for (const ButtonPath& b : Buttons)
        EXPECT_NE(At<Button>(b.path), nullptr) << b.path;
    for (const char* path : {"UI/Start Screen/Safe Area/Coins Panel", "UI/Start Screen/Safe Area/Gems Panel"})
        EXPECT_NE(At<CurrencyUIPanelSimple>(path), nullptr) << path;
    for (const char* path : {"UI/Launch/Safe Area/Pull Indicator", "UI/Run Result/Panel", "UI/Level Complete/Panel"})
        EXPECT_NE(FindByPath(path), nullptr) << path;

    // One slot per line of the current character, in the order of the upgrades file.
    const auto* start = At<UIStartScreen>("UI/Start Screen");
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->UpgradeSlots().size(), 3u);
    const char* slotNames[] = {"Launch Power", "Car", "Income"};
    const char* upgradeIds[] = {"car_launcher_power", "car_efficiency", "car_income"};
    for (int i = 0; i < 3; ++i) {
        auto* slot = At<UpgradeSlot>(std::string("UI/Start Screen/Safe Area/Shop/") + slotNames[i]);
        ASSERT_NE(slot, nullptr) << slotNames[i];
        EXPECT_EQ(start->UpgradeSlots()[static_cast<std::size_t>(i)], slot);
        ASSERT_NE(slot->Upgrade(), nullptr) << slotNames[i];
        EXPECT_EQ(slot->Upgrade()->upgradeId, upgradeIds[i]);
        EXPECT_EQ(slot->targetLauncher, i == 0) << slotNames[i];
        EXPECT_EQ(slot->targetCharacter, i == 1) << slotNames[i];
    }

    GameController& controller = game.Game();
    EXPECT_EQ(controller.runHud, static_cast<IRunHud*>(At<RunHUD>("UI/Game/Safe Area/Run HUD")));
    EXPECT_EQ(controller.moveInput, At<TouchMoveInput>("UI/Game/Move Input"));
    const std::vector<AimInput*> expected{At<AimDragInput>("UI/Launch/Aim Drag Input"), At<TimingAimInput>("UI/Launch/Timing Aim Input")};
    EXPECT_EQ(controller.aimInputs, expected) << "both aim inputs are collected from the launch page";
    EXPECT_EQ(controller.AimInput(), expected[0]);
    EXPECT_FALSE(FindByPath("UI/Run HUD")) << "the placeholder HUD is gone";
}

// At the reference screen and at others (narrow, wide, with a notch) each button is what a
// finger at its centre presses when its page is up, and lies on the screen, inside the safe
// area where it belongs.
TEST(GamePages, EveryButtonIsPressedAtItsScreenCentreOnEveryScreen)
{
    struct ScreenCase {
        int width, height;
        Rect safe;
    };
    const ScreenCase screens[] = {
        {1080, 1920, {0, 0, 1080, 1920}},
        {720, 1600, {0, 48, 720, 1480}},   // a tall phone with a notch and a home bar
        {1536, 2048, {0, 0, 1536, 2048}},  // a tablet, wider than the reference
        {1440, 3200, {0, 0, 1440, 3080}},  // a tall phone with a notch at the top
        {1080, 1920, {0, 60, 1080, 1740}}, // a 16:9 phone with a notch and a home bar: the least room
    };
    for (const ScreenCase& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        {
            BootedGame game([](GameContent&) {}, {s.width, s.height, s.safe});
            const Rect screen{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
            for (const ButtonPath& b : Buttons) {
                OnlyPage only(b.page);
                GameObject* object = FindByPath(b.path);
                ASSERT_NE(object, nullptr) << b.path;
                ASSERT_TRUE(object->activeInHierarchy()) << b.path;
                EXPECT_EQ(ButtonUnderCentre(b.path), object) << b.path;
                const Rect r = object->GetComponent<RectTransform>()->screenRect();
                EXPECT_TRUE(Inside(r, b.safe ? s.safe : screen))
                    << b.path << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << " on " << Screen::width() << "x"
                    << Screen::height() << " scale " << UIController::ScaleFactor();
            }
            // Tap To Start lies under no other part of its page, so a touch on a counter, a top
            // button or anywhere on a shop slot never starts the run.
            const Rect tap = At<RectTransform>("UI/Start Screen/Safe Area/Tap To Start")->screenRect();
            for (const char* other : {"Coins Panel", "Gems Panel", "Progression Button", "Settings Button", "Modifiers Button",
                                      "Shop/Launch Power", "Shop/Car", "Shop/Income"}) {
                const Rect r = At<RectTransform>(std::string("UI/Start Screen/Safe Area/") + other)->screenRect();
                EXPECT_TRUE(tap.y >= r.y + r.height || r.y >= tap.y + tap.height) << other << " reaches into Tap To Start";
            }
            // The touch areas take the rest of their page.
            {
                OnlyPage only("UI/Launch");
                EXPECT_EQ(EventSystem::EnsureCurrent()->RaycastTop({s.width * 0.5f, s.height * 0.5f}), FindByPath("UI/Launch/Aim Drag Input"));
            }
            {
                OnlyPage only("UI/Game");
                EXPECT_EQ(EventSystem::EnsureCurrent()->RaycastTop({s.width * 0.5f, s.height * 0.5f}), FindByPath("UI/Game/Move Input"));
            }
        }
    }
}

// The start screen is up after the boot and its counters follow the wallet.
TEST(GamePages, TheStartScreenShowsTheWalletInItsCounters)
{
    BootedGame game;
    auto* start = At<UIStartScreen>("UI/Start Screen");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->IsPageDisplayed());
    for (const char* path : PagePaths) {
        if (std::string(path) != "UI/Start Screen") {
            EXPECT_FALSE(At<UIPage>(path)->IsPageDisplayed()) << path;
        }
    }

    auto* coins = At<CurrencyUIPanelSimple>("UI/Start Screen/Safe Area/Coins Panel");
    auto* gems = At<CurrencyUIPanelSimple>("UI/Start Screen/Safe Area/Gems Panel");
    ASSERT_TRUE(coins && gems);
    EXPECT_EQ(gems->Text(), CurrencyHelper::Format(CurrencyController::Get(CurrencyType::Gems)));
    EXPECT_EQ(gems->Text(), "3") << "a new player's gems";
    CurrencyController::Add(CurrencyType::Coins, 1234);
    game.Tick();
    EXPECT_EQ(coins->Text(), CurrencyHelper::Format(1234));
}

// A run's coins fly from the middle of the screen to the coin counter over everything on the
// start screen: no top button or shop slot hides them on the way.
TEST(GamePages, TheCoinCloudFliesOverTheStartScreen)
{
    BootedGame game;
    auto* start = At<UIStartScreen>("UI/Start Screen");
    ASSERT_NE(start, nullptr);
    start->PlayCoinsCloud(200);
    game.Tick();
    ASSERT_EQ(CurrencyCloud::ActiveCloudCount(), 1u);
    // The coins fly under a stand-in of the counter's icon, beside it.
    GameObject* target = FindByPath("UI/Start Screen/Safe Area/Coins Panel/Fake Target");
    ASSERT_TRUE(target && target->transform().childCount() > 0) << "a coin of the cloud is in flight";
    const GameObject* coin = &target->transform().GetChild(0)->gameObject();
    for (const char* other : {"Progression Button", "Settings Button", "Modifiers Button", "Tap To Start", "Shop/Launch Power/Buy Button",
                              "Shop/Income/Buy Button"}) {
        GameObject* object = FindByPath(std::string("UI/Start Screen/Safe Area/") + other);
        ASSERT_NE(object, nullptr) << other;
        EXPECT_GT(DrawIndex(*coin), DrawIndex(*object)) << "the coins fly under " << other;
    }
    game.RunFor(2.0);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0) << "the cloud shows coins credited before it, never credits";
}

// The back button lies over the aim input and the restart button over the stick: each takes its
// tap instead of the touch area under it.
TEST(GamePages, BackAndRestartButtonsLieOverTheTouchAreas)
{
    BootedGame game;
    PlayerController& player = game.Player();
    auto* start = At<UIStartScreen>("UI/Start Screen");
    auto* launch = At<UILaunch>("UI/Launch");
    ASSERT_TRUE(start && launch);

    TapOn(game, "UI/Start Screen/Safe Area/Tap To Start");
    ASSERT_EQ(player.State(), CharacterState::Aiming);
    TapOn(game, "UI/Launch/Safe Area/Back Button");
    EXPECT_EQ(player.State(), CharacterState::Idle) << "the back button cancels the aim";
    EXPECT_TRUE(start->IsPageDisplayed());
    EXPECT_FALSE(launch->IsPageDisplayed());

    bool restarted = false;
    RunWatch watch;
    watch.restarted = [&restarted] { restarted = true; };
    game.RunFor(0.5);
    TapOn(game, "UI/Start Screen/Safe Area/Tap To Start");
    ASSERT_EQ(player.State(), CharacterState::Aiming);
    DragAndRelease(game, 0.75f);
    ASSERT_EQ(player.State(), CharacterState::Launched);
    game.RunFor(0.5);
    TapOn(game, "UI/Game/Safe Area/Restart Button");
    EXPECT_TRUE(restarted) << "the restart button takes the tap, not the stick";
    EXPECT_EQ(player.State(), CharacterState::Idle);
    EXPECT_TRUE(start->IsPageDisplayed());
}

// One attempt with touches only: the tap starts the aim on the launch page, the drag launches
// onto the game page whose HUD follows the run, the run result counts the reward, and its
// continue (through the interstitial) credits the reward once and brings back the start screen,
// whose coin cloud shows it landing on the counter.
TEST(GamePages, OneAttemptThroughThePagesCreditsTheRewardOnce)
{
    BootedGame game;
    GameController& controller = game.Game();
    PlayerController& player = game.Player();
    auto* start = At<UIStartScreen>("UI/Start Screen");
    auto* launch = At<UILaunch>("UI/Launch");
    auto* page = At<UIGame>("UI/Game");
    auto* result = At<UIRunResult>("UI/Run Result");
    auto* hud = At<RunHUD>("UI/Game/Safe Area/Run HUD");
    auto* ads = dynamic_cast<TestAdvertisingProvider*>(Advertising::Provider());
    ASSERT_TRUE(start && launch && page && result && hud);
    ASSERT_NE(ads, nullptr) << "the start-up installs the placeholder provider";
    const std::size_t adRequests = ads->Requests().size();

    TapOn(game, "UI/Start Screen/Safe Area/Tap To Start");
    EXPECT_EQ(player.State(), CharacterState::Aiming);
    EXPECT_TRUE(launch->IsPageDisplayed());
    EXPECT_FALSE(start->IsPageDisplayed());
    EXPECT_TRUE(FindByPath("UI/Launch/Safe Area/Pull Indicator")->activeInHierarchy()) << "the drag set-up shows the pull gauge";

    DragAndRelease(game, 0.75f);
    ASSERT_EQ(player.State(), CharacterState::Launched);
    EXPECT_TRUE(page->IsPageDisplayed());
    EXPECT_FALSE(launch->IsPageDisplayed());

    game.RunFor(2.0);
    ASSERT_EQ(player.State(), CharacterState::Launched);
    // The HUD shows this frame's values (the physics may have stepped once more since).
    const std::string distanceShown = hud->distanceText->text();
    ASSERT_FALSE(distanceShown.empty());
    EXPECT_EQ(distanceShown.back(), 'm');
    EXPECT_GT(player.DistanceTraveled(), 5.0f);
    EXPECT_NEAR(std::stoi(distanceShown), player.DistanceTraveled(), 1.5f);
    EXPECT_NEAR(std::stoi(hud->speedText->text()), player.Speed() * 3.6f, 3.0f);
    EXPECT_GT(hud->progressFill->fillAmount(), 0.0f);

    int endedReward = -1;
    RunWatch watch;
    watch.ended = [&endedReward](const RunOutcome& outcome) { endedReward = outcome.reward; };
    ASSERT_TRUE(game.RunUntil([&] { return endedReward >= 0; }, 180.0)) << "the car is still going at " << player.Speed() << " m/s";
    const int wallet = CurrencyController::Get(CurrencyType::Coins);
    ASSERT_GT(endedReward, 0);
    ASSERT_TRUE(game.RunUntil([&] { return result->IsPageDisplayed() && result->IsRevealed(); }, 5.0));
    EXPECT_FALSE(page->IsPageDisplayed());
    EXPECT_EQ(result->Reward(), endedReward);
    EXPECT_EQ(At<Text>("UI/Run Result/Panel/Distance Text")->text(), std::to_string(Mathf::RoundToInt(controller.RunDistance())) + "m");
    EXPECT_EQ(At<Text>("UI/Run Result/Panel/Reward/Reward Text")->text(), "+" + CurrencyHelper::Format(endedReward));

    TapOn(game, "UI/Run Result/Panel/Buttons/Continue Button");
    ASSERT_TRUE(game.RunUntil([&] { return CurrencyController::Get(CurrencyType::Coins) != wallet; }, 10.0))
        << "the reward reaches the wallet";
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), wallet + endedReward);
    ASSERT_TRUE(game.RunUntil([&] { return start->IsPageDisplayed() && !result->IsPageDisplayed(); }, 2.0));
    EXPECT_EQ(player.State(), CharacterState::Idle);
    ASSERT_EQ(ads->Requests().size(), adRequests + 1) << "continue shows one interstitial";
    EXPECT_EQ(ads->Requests().back().kind, TestAdvertisingProvider::Kind::Interstitial);
    EXPECT_EQ(ads->Requests().back().analyticsEvent, "Default");

    game.RunFor(3.0); // every coin of the cloud has landed
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), wallet + endedReward) << "credited once";
    EXPECT_EQ(start->PendingCloudReward(), 0);
    EXPECT_EQ(At<CurrencyUIPanelSimple>("UI/Start Screen/Safe Area/Coins Panel")->Text(), CurrencyHelper::Format(wallet + endedReward));
    EXPECT_EQ(game.log->Count(LogType::Error), 0);
}

// The timing set-up aims from the same launch page: no pull gauge, and a tap anywhere on the
// page takes the power under the needle and launches.
TEST(GamePages, TheTimingSetUpLaunchesWithATapOnTheLaunchPage)
{
    BootedGame game([](GameContent& content) { content.levels.database->levels[0]->setupOverride = content.setups.at("TimingLauncher"); });
    GameController& controller = game.Game();
    ASSERT_NE(controller.AimInput(), nullptr);
    EXPECT_EQ(controller.AimInput(), At<TimingAimInput>("UI/Launch/Timing Aim Input"));
    EXPECT_FALSE(FindByPath("UI/Launch/Aim Drag Input")->activeSelf());
    EXPECT_EQ(game.log->Count(LogType::Error), 0);

    TapOn(game, "UI/Start Screen/Safe Area/Tap To Start");
    ASSERT_EQ(game.Player().State(), CharacterState::Aiming);
    EXPECT_FALSE(FindByPath("UI/Launch/Safe Area/Pull Indicator")->activeInHierarchy());
    game.RunFor(0.4);
    TapOn(game, "UI/Launch/Timing Aim Input");
    EXPECT_EQ(game.Player().State(), CharacterState::Launched);
    EXPECT_TRUE(At<UIGame>("UI/Game")->IsPageDisplayed());
    EXPECT_FALSE(At<UILaunch>("UI/Launch")->IsPageDisplayed());
}

// A purchase through the buy button: the counter, the slot's level, pips and price follow, and
// with the next stage out of reach the slot offers it for a gem, with the gem's icon.
TEST(GamePages, TheShopSlotAndTheCounterFollowAPurchase)
{
    BootedGame game;
    CurrencyController::Add(CurrencyType::Coins, 310);
    game.Tick();
    auto* slot = At<UpgradeSlot>("UI/Start Screen/Safe Area/Shop/Launch Power");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->costText->text(), "300");
    EXPECT_EQ(slot->costIcon->sprite(), "icon_coin");
    EXPECT_EQ(slot->levelText->text(), "1");

    TapOn(game, "UI/Start Screen/Safe Area/Shop/Launch Power/Buy Button");
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 10);
    EXPECT_EQ(At<CurrencyUIPanelSimple>("UI/Start Screen/Safe Area/Coins Panel")->Text(), "10");
    EXPECT_EQ(slot->levelText->text(), "2");
    EXPECT_EQ(slot->costText->text(), "1") << "560 coins are out of reach: one gem";
    EXPECT_EQ(slot->costIcon->sprite(), "icon_gem");
    EXPECT_TRUE(slot->costIcon->gameObject().activeInHierarchy());
    EXPECT_TRUE(slot->buyButton->interactable());
    ASSERT_EQ(slot->stageImages.size(), 4u);
    for (std::size_t i = 0; i < slot->stageImages.size(); ++i)
        EXPECT_EQ(slot->stageImages[i]->color(), i == 0 ? slot->stageActiveColor : slot->stageInactiveColor) << "pip " << i;
    EXPECT_EQ(game.log->Count(LogType::Error), 0);
}

// The next level reloads the game scene: the new pages route touches (the scene brings its own
// event system), the advertising provider is the same, and the coin cloud works again; coins
// still flying at the reload are credited once.
TEST(GamePages, TheNextLevelReloadKeepsTouchesAdsAndTheCoinCloud)
{
    BootedGame game;
    GameController& first = game.Game();
    IAdvertisingProvider* ads = Advertising::Provider();
    int gameLoads = 0;
    int coinsAtReload = -1;
    game.engine->Scenes().sceneLoaded.Add([&](Scene& scene, LoadSceneMode) {
        if (scene.GetName() == "Game" && gameLoads++ == 0)
            coinsAtReload = RunCoinsController::Amount();
    });

    first.BeginAimPhase();
    first.Launch(0.5f, 0.5f, 0.0f);
    game.RunFor(0.5);
    first.OnFinishReached(game.Player().transform().position());
    auto* complete = At<UILevelComplete>("UI/Level Complete");
    ASSERT_TRUE(game.RunUntil([&] { return complete->IsPageDisplayed() && complete->IsRevealed(); }, 6.0));
    At<UIStartScreen>("UI/Start Screen")->PlayCoinsCloud(500); // still in the air when the scene goes
    const int coinsShown = std::stoi(complete->coinsText->text());
    const int shownReward = complete->Reward();
    TapOn(game, "UI/Level Complete/Panel/Buttons/Continue Button");
    ASSERT_TRUE(game.RunUntil([&] { return gameLoads > 0; }, 10.0));
    // The car rolls on behind the page: coins it takes after the page counted are paid too.
    const int reward = shownReward + coinsAtReload - coinsShown;
    game.RunFor(1.0);
    // A level reached for the first time opens the progression road; back leads to the start.
    if (auto* road = At<UIProgression>("UI/Progression"); road && road->IsPageDisplayed()) {
        game.RunFor(1.5);
        TapOn(game, "UI/Progression/Safe Area/Back Button");
        game.RunFor(1.0);
    }
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), reward) << "credited once, by the continue";

    EXPECT_EQ(Advertising::Provider(), ads);
    EXPECT_TRUE(CurrencyCloud::IsRegistered("Coins"));
    auto* start = At<UIStartScreen>("UI/Start Screen");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->IsPageDisplayed());
    CurrencyController::Add(CurrencyType::Coins, 200); // a reward credited before its cloud flies
    start->PlayCoinsCloud(200);
    EXPECT_EQ(At<CurrencyUIPanelSimple>("UI/Start Screen/Safe Area/Coins Panel")->Text(), CurrencyHelper::Format(reward));
    game.RunFor(2.0);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), reward + 200);
    EXPECT_EQ(At<CurrencyUIPanelSimple>("UI/Start Screen/Safe Area/Coins Panel")->Text(), CurrencyHelper::Format(reward + 200));
    TapOn(game, "UI/Start Screen/Safe Area/Tap To Start");
    EXPECT_EQ(game.Player().State(), CharacterState::Aiming);
    EXPECT_EQ(game.log->Count(LogType::Error), 0);
    EXPECT_EQ(game.log->Count(LogType::Warning), 0);
    start->PlayCoinsCloud(100); // in the air at the teardown
}
