// The progression road: which cards are unlocked and checked, the fill and the unlock played
// when the game controller opens the page after a new level is reached.
#include <memory>

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "game/flow/Character.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelsDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/pages/UIProgression.h"
#include "ui/pages/UIProgressionItem.h"

namespace {

using namespace Kestova;
using Platform::RectTransform;

// The Level objects are shared with the database, which keeps them alive after this function
// returns. Ids and titles carry the index, so Levels(5) gives L0 to L4, and a level's position in
// the list is the number the tests pass as the current level.
std::shared_ptr<LevelsDatabase> Levels(int count)
{
    auto db = std::make_shared<LevelsDatabase>();
    for (int i = 0; i < count; ++i) {
        auto level = std::make_shared<Level>();
        level->id = "L" + std::to_string(i);
        level->character = std::make_shared<Character>();
        level->character->title = "Rider " + std::to_string(i);
        db->levels.push_back(level);
    }
    return db;
}

// Stands in for the card prefab by building the children a card needs and wiring them to the item
// by hand. The RectTransform must come first because it is the parent of the panel, the lock and
// the checkmark.
void Card(Platform::GameObject& root)
{
    auto* rt = &RectTransform::GetOrAdd(root);
    auto* item = root.AddComponent<UIProgressionItem>();
    item->panelTransform = RectTransform::Create("Panel", rt);
    item->lockImage = RectTransform::Create("Lock", rt)->gameObject().AddComponent<Platform::Image>();
    item->checkmarkObject = &RectTransform::Create("Check", rt)->gameObject();
}

struct ProgressionPage : EconomyTest::EconomyWorld {
    UIController* controller = nullptr;
    UIProgression* page = nullptr;

    // Wires the page's fields before Init and InitPages run, so the page is initialised with its
    // database, card prefab, container and fill image in place. The page is a child of the
    // controller's object. The screen has the scaler's reference size, which keeps the layout
    // unscaled.
    void Build(int levels)
    {
        Platform::Screen::SetResolution(1080, 1920);
        RectTransform* ui = RectTransform::Create("UI");
        ui->gameObject().AddComponent<Platform::Canvas>();
        ui->gameObject().AddComponent<Platform::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
        controller = ui->gameObject().AddComponent<UIController>();
        RectTransform* pageRect = RectTransform::Create("Progression", ui);
        pageRect->Stretch();
        pageRect->gameObject().AddComponent<Platform::Canvas>();
        page = pageRect->gameObject().AddComponent<UIProgression>();
        page->levelsDatabase = Levels(levels);
        page->itemPrefab = Platform::Prefab{"Card", Card};
        page->itemsContainer = RectTransform::Create("Items", pageRect);
        page->progressFillImage = RectTransform::Create("Fill", pageRect)->gameObject().AddComponent<Platform::Image>();
        controller->Init();
        controller->InitPages();
    }

    // Collects the flags in card order, so one comparison checks the whole road, including the
    // cards that must stay locked.
    std::vector<bool> Unlocked() const
    {
        std::vector<bool> v;
        for (const UIProgressionItem* item : page->Items())
            v.push_back(item->IsUnlocked());
        return v;
    }
    std::vector<bool> Completed() const
    {
        std::vector<bool> v;
        for (const UIProgressionItem* item : page->Items())
            v.push_back(item->IsCompleted());
        return v;
    }
};

// The fill of level i among n levels is i / (n - 1). With five levels, level 1 stands at 0.25 and
// level 2 at 0.5, so the animation starts at the previous level's fill and ends at the new one's.
// A frame lasts 0.02 s.
TEST_F(ProgressionPage, ANewlyReachedLevelUnlocksAfterTheFill)
{
    Build(5);
    LevelSelectionController::MarkLevelReached(2);
    page->SetCurrentLevel(2);
    page->ShowUnlock();
    Frames(1);

    // Level 2 is already marked as reached, yet its card still shows locked: ShowUnlock holds it
    // back until the fill arrives.
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Completed(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FLOAT_EQ(page->Fill(), 0.25f);

    Frames(18); // 0.36 s: still waiting
    EXPECT_FLOAT_EQ(page->Fill(), 0.25f);
    Frames(30); // the fill has run its 0.5 s
    EXPECT_FLOAT_EQ(page->Fill(), 0.5f);
    // The fill is over here, but the card may be in its unlock animation or past it, so both
    // states pass.
    EXPECT_TRUE(page->Items()[2]->IsUnlocking() || page->Items()[2]->IsUnlocked());
    Frames(40); // lock away, punch done
    EXPECT_TRUE(page->Items()[2]->IsUnlocked());
    EXPECT_FALSE(page->Items()[2]->IsUnlocking());

    // Opened from the start screen afterwards: everything reached is unlocked at once.
    UIController::HidePage(static_cast<UIPage*>(page));
    // Gives the hide 0.4 s to run before the page is shown again.
    Frames(20);
    UIController::ShowPage(static_cast<UIPage*>(page));
    Frames(1);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FLOAT_EQ(page->Fill(), 0.5f);
    // Another 1.2 s would expose a fill or unlock started late by the ordinary show.
    Frames(60);
    EXPECT_FLOAT_EQ(page->Fill(), 0.5f);
}

// The hide comes 0.1 s after the show, within the wait before the fill. The fill must stay at
// level 0's value, 0 / 4, and the next ordinary show must jump to level 1's, 1 / 4, with both
// cards unlocked.
TEST_F(ProgressionPage, AHideDuringTheUnlockStopsItAndTheNextShowRebuilds)
{
    Build(5);
    LevelSelectionController::MarkLevelReached(1);
    page->SetCurrentLevel(1);
    page->ShowUnlock();
    Frames(5);
    UIController::HidePage(static_cast<UIPage*>(page));
    // 1.2 s is longer than the wait and the fill together, so a fill that survived the hide would
    // be seen.
    Frames(60);
    EXPECT_FLOAT_EQ(page->Fill(), 0.0f); // the fill never ran
    UIController::ShowPage(static_cast<UIPage*>(page));
    Frames(1);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FLOAT_EQ(page->Fill(), 0.25f);
}

// With one level, i / (n - 1) would divide zero by zero, so the page must give a full bar instead.
// The first level has no previous card to fill from, so it is unlocked from the first frame.
TEST_F(ProgressionPage, TheFirstLevelAndASingleLevelNeverAnimate)
{
    Build(1);
    page->SetCurrentLevel(0);
    page->ShowUnlock();
    Frames(1);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(page->GetFill(0), 1.0f);
    EXPECT_FLOAT_EQ(page->Fill(), 1.0f);
    Frames(60);
    EXPECT_FALSE(page->Items()[0]->IsUnlocking());
}

} // namespace
