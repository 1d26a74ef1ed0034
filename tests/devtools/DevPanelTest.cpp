// The developer panel: shown only when enabled, folding and long presses, and buttons that act
// through the wallet and the level selection as play does.
#include <memory>

#include <gtest/gtest.h>

#include "devtools/DevPanel.h"
#include "devtools/DevPanelEnabler.h"
#include "devtools/DevPanelGameButtons.h"
#include "devtools/DevPanelInitModule.h"
#include "devtools/DevPanelSettings.h"
#include "economy/EconomyFixture.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelsDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Kestova;
using Platform::GameObject;
using Platform::RectTransform;

// Drives a hand-wired panel on top of the economy fixture, so clicks act on a real wallet and save
// directory. A test that wants the panel calls Enable first, which runs the init module for one
// frame, and then Build, which creates the panel under a canvas and ticks once. The panel, buttons
// and container pointers refer to the latest Build and belong to the engine, so a Restart leaves
// them dangling. Button clicks are raised by invoking onClick, toggle presses by calling the
// pointer handlers with frames in between.
struct DevPanelWorld : EconomyTest::EconomyWorld {
    DevPanel* panel = nullptr;
    DevPanelGameButtons* buttons = nullptr;
    GameObject* container = nullptr;
    std::vector<Platform::Button*> column;

    // The enabler's state is static and outlives the engine, so a dev build flag set by one test
    // would otherwise still be on in the next.
    void TearDown() override
    {
        DevPanelEnabler::Unload();
        DevPanelEnabler::SetDevBuild(false);
        EconomyWorld::TearDown();
    }

    void Enable(bool enabled)
    {
        DevPanelInitModule module;
        auto settings = std::make_shared<DevPanelSettings>();
        settings->isEnabled = enabled;
        module.settings = settings;
        GameObject* startup = GameObject::Create("Initializer Stand-in");
        // The routine runs on the save controller, so the world must be booted. The module is a
        // local, hence the frame is ticked before it goes out of scope.
        saves->StartRoutine(module.InitAsync(*startup));
        Frames(1);
    }

    // Parents the button under container, so Build must have set that first.
    Platform::Button* AddButton(const std::string& name)
    {
        RectTransform* rt = RectTransform::Create(name, &container->transform());
        return rt->gameObject().AddComponent<Platform::Button>();
    }

    void Build(int levels = 4)
    {
        auto db = std::make_shared<LevelsDatabase>();
        for (int i = 0; i < levels; ++i) {
            auto level = std::make_shared<Level>();
            // Ids count from 1 while indices count from 0: index 1 holds "L2", and with four
            // levels index 3 is the last.
            level->id = "L" + std::to_string(i + 1);
            db->levels.push_back(level);
        }
        // Components are added before their references are assigned, so all the wiring sits
        // between BeginConstruction and EndConstruction, and the first frame comes after it.
        Platform::Engine::Current()->BeginConstruction();
        RectTransform* root = RectTransform::Create("Dev Panel");
        root->gameObject().AddComponent<Platform::Canvas>();
        container = &RectTransform::Create("Buttons", root)->gameObject();
        GameObject* toggle = &RectTransform::Create("Toggle", root)->gameObject();
        buttons = root->gameObject().AddComponent<DevPanelGameButtons>();
        buttons->levelsDatabase = db;
        buttons->addCoinsButton = AddButton("Add Coins");
        buttons->addGemsButton = AddButton("Add Gems");
        buttons->level1Button = AddButton("Level 1");
        buttons->level4Button = AddButton("Level 4");
        panel = root->gameObject().AddComponent<DevPanel>();
        panel->buttonsContainer = container;
        panel->panelToggleButton = toggle;
        Platform::Engine::Current()->EndConstruction();
        Frames(1);
    }

    // Two frames of 0.02 s make a press of 0.04 s, far below the 1.5 s hold used for a long press.
    void ShortPress()
    {
        panel->OnTogglePointerDown();
        Frames(2);
        panel->OnTogglePointerUp();
    }
};

TEST_F(DevPanelWorld, IsShownOnlyWhenTheSettingsOrTheBuildSaySo)
{
    Enable(false);
    ASSERT_NE(DevPanelEnabler::Settings(), nullptr); // registered, yet off
    Build();
    EXPECT_FALSE(panel->gameObject().activeSelf());

    DevPanelEnabler::SetDevBuild(true);
    Build();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FALSE(container->activeSelf()); // folded at first
}

TEST_F(DevPanelWorld, AMissingSettingsAssetIsReportedAndShowsNothing)
{
    DevPanelInitModule module;
    saves->StartRoutine(module.InitAsync(*owner));
    Frames(1);
    EXPECT_TRUE(engineLog.Contains(Platform::LogType::Error, "Dev Panel settings is not set!"));
    EXPECT_FALSE(DevPanelEnabler::IsActive());
}

TEST_F(DevPanelWorld, CoinAndGemButtonsCreditThroughTheWallet)
{
    Enable(true);
    Build();
    int changes = 0;
    // Listens to coins only, so the two coin clicks count and the gem click does not.
    CurrencyController::GetCurrency(CurrencyType::Coins)->OnCurrencyChanged.Add([&](Currency&, std::int32_t) { ++changes; });
    const int coins = CurrencyController::Get(CurrencyType::Coins);
    const int gems = CurrencyController::Get(CurrencyType::Gems);
    buttons->addCoinsButton.Get()->onClick.Invoke();
    buttons->addCoinsButton.Get()->onClick.Invoke();
    buttons->addGemsButton.Get()->onClick.Invoke();
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), coins + 2000);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), gems + 100);
    EXPECT_EQ(changes, 2);

    // Saved like any other credit.
    Restart();
    // Shutdown writes what is marked, so the sum survives only if the credit marked the save. From
    // the default of 100 coins the two clicks give 2100.
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), coins + 2000);
}

TEST_F(DevPanelWorld, ShortPressesFoldAndUnfoldLongPressesHideTheToggle)
{
    Enable(true);
    Build();
    // Added before the first press, as the fifth child after the four buttons from Build, so its
    // case is at index 4.
    AddButton("Hidden")->gameObject().SetActive(false);
    ShortPress();
    EXPECT_TRUE(panel->IsButtonsDisplayed());
    EXPECT_TRUE(container->activeSelf());
    // An assertion that stops the test, since the next lines index up to 4. No frame is ticked
    // after the release, so animations started by it are still running.
    ASSERT_EQ(panel->TweenCases().size(), 5u);
    EXPECT_TRUE(panel->TweenCases()[3].IsActive());
    EXPECT_FALSE(panel->TweenCases()[4].IsActive()); // the inactive button has no animation
    ShortPress();
    EXPECT_FALSE(panel->IsButtonsDisplayed());

    // Held for 1.5 s: transparent, and the release does not unfold.
    panel->OnTogglePointerDown();
    Frames(75);
    panel->OnTogglePointerUp();
    EXPECT_TRUE(panel->IsHidden());
    EXPECT_FALSE(panel->IsButtonsDisplayed());
    ShortPress(); // still takes presses
    EXPECT_TRUE(panel->IsButtonsDisplayed());
}

TEST_F(DevPanelWorld, ALevelJumpSelectsTheLevelAndAMissingLevelChangesNothing)
{
    Enable(true);
    Build(2);
    ShortPress();
    buttons->level4Button.Get()->onClick.Invoke();
    EXPECT_TRUE(engineLog.Contains(Platform::LogType::Error, "[DevPanel]: Level with index 3 doesn't exist."));
    // The failed jump leaves the panel open, whereas the valid jump below folds it.
    EXPECT_TRUE(panel->IsButtonsDisplayed());
    EXPECT_EQ(LevelSelectionController::GetSelectedLevelId(), "");

    buttons->LoadLevel(1);
    EXPECT_FALSE(panel->IsButtonsDisplayed());
    EXPECT_EQ(LevelSelectionController::GetSelectedLevelId(), "L2");
}

} // namespace
