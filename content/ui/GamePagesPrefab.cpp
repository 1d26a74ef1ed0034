/*
 * Builds the game's UI pages as object trees in code and wires their components to the widgets
 * they drive. BuildGamePages creates the pages in a fixed order under one UI root, because sibling
 * order decides drawing and touch. Each page builder makes a page root, adds the page component,
 * lays out the children and stores their pointers in that component's fields. The aim inputs, the
 * stick, the run HUD and the upgrade slots are returned beside the pages in GamePageSet. The run
 * result and level complete pages share one layout, which a template copies into either page's
 * fields.
 */
#include "content/ui/GamePagesPrefab.h"

#include <string>

#include "content/ui/Widgets.h"
#include "economy/CurrencyUIPanelSimple.h"
#include "economy/upgrades/BaseUpgrade.h"
#include "economy/upgrades/UpgradeType.h"
#include "game/boosters/ActiveBoosterHUD.h"
#include "game/boosters/ActiveBoosterSlot.h"
#include "game/launch/AimDragInput.h"
#include "game/launch/TimingAimInput.h"
#include "game/launch/TouchMoveInput.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PageRaycaster.h"
#include "ui/pages/RunHUD.h"
#include "ui/pages/UIGame.h"
#include "ui/pages/UILaunch.h"
#include "ui/pages/UILevelComplete.h"
#include "ui/pages/UIRunResult.h"
#include "ui/pages/UIStartScreen.h"
#include "ui/pages/UpgradeSlot.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Widgets;

namespace {

// Black at 60% opacity, so 40% of the page underneath still shows through.
constexpr Color Dim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr int StagePips = 4;

// Every layout value below is in canvas units of the 1080x1920 reference.
constexpr float TopButtonSize = 150.0f;
constexpr float EdgeMargin = 40.0f;
// The upgrade slots are 500 tall, so centred in this row they keep 10 units free above and below.
// A taller slot needs a taller row, and the tap area's bottom inset follows by itself.
constexpr float ShopHeight = 520.0f;     // the slot row along the bottom edge
constexpr float CounterHeight = 120.0f;  // the coin and gem counters along the top edge
constexpr float TopRowsGap = 40.0f;      // between the counters and the round buttons under them
// The tap area fills what the shop and the top rows leave, by fixed insets: a share of the safe
// area would reach into the shop on a short one.
constexpr float TapAreaBottomInset = EdgeMargin + ShopHeight + 10.0f;
// The bottom inset comes to 40 + 520 + 10 = 570 and the top one to 40 + 120 + 40 + 150 + 40 = 390.
// A safe area 1920 tall therefore leaves a tap area of 960; on a shorter one only the tap area
// shrinks, while the shop and the top rows keep their size.
constexpr float TapAreaTopInset = EdgeMargin + CounterHeight + TopRowsGap + TopButtonSize + 40.0f;

// A page: a full-screen child of the UI root with its own canvas and raycaster, as the page
// framework expects; the page component goes on the same object.
RectTransform* PageRoot(const std::string& name, RectTransform& uiRoot)
{
    // The canvas and raycaster are added here, so a page builder only adds its own component and
    // children. Children are drawn and hit in the order they are created, which is why the
    // builders below put full-screen touch areas before buttons.
    RectTransform* rt = Stretched(name, &uiRoot);
    rt->gameObject().AddComponent<Canvas>();
    AddGraphicRaycaster(rt->gameObject());
    return rt;
}

// ---- start screen -----------------------------------------------------------------------------

CurrencyUIPanelSimple* CounterPanel(const std::string& name, RectTransform* safeArea, CurrencyType type, Vector2 anchor,
                                    float x, const std::string& iconSprite)
{
    // The anchor is on the top edge and the offset leads to the panel's centre, so y is -40 - 60 =
    // -100 and the panel's top lies 40 below the edge. The caller's x works the same way: its 190
    // is half of this 380 width and has to change along with it.
    const Vector2 size{380.0f, CounterHeight};
    RectTransform* rt = Box(name, safeArea, anchor, {x, -EdgeMargin - size.y * 0.5f}, size);
    AddImage(rt, "currency_panel", false)->SetType(Image::Type::Sliced);
    Image* icon = Picture("Icon", rt, iconSprite, {0.0f, 0.5f}, {60.0f, 0.0f}, {96.0f, 96.0f});
    Text* text = Label("Text", rt, "0", 56, {0.0f, 0.5f}, {230.0f, 0.0f}, {240.0f, 100.0f}, TextAnchor::MiddleLeft);
    auto* panel = rt->gameObject().AddComponent<CurrencyUIPanelSimple>();
    panel->currencyType = type;
    panel->text = text;
    panel->icon = icon;
    return panel;
}

// anchorX is a share of the shop's width, so a slot's centre moves with the row on a wider screen
// while the slot itself stays 320 by 500.
UpgradeSlot* BuildSlot(RectTransform* shop, const Upgrades::BaseUpgrade& upgrade, float anchorX)
{
    // An upgrade without a title falls back to the name of its type. The result is used both as
    // the slot's object name and as the visible title.
    const std::string name = upgrade.title.empty() ? Upgrades::UpgradeTypeName(upgrade.upgradeType) : upgrade.title;
    const Vector2 size{320.0f, 500.0f};
    RectTransform* rt = Box(name, shop, {anchorX, 0.5f}, {0.0f, 0.0f}, size);
    AddImage(rt, "upgrade_slot_panel", false)->SetType(Image::Type::Sliced);

    auto* slot = rt->gameObject().AddComponent<UpgradeSlot>();
    slot->upgradeType = upgrade.upgradeType;
    // At most one of these two flags is true, as both test the same upgrade type; an upgrade of
    // another type leaves both false.
    slot->targetLauncher = upgrade.upgradeType == Upgrades::UpgradeType::LauncherPower;
    slot->targetCharacter = upgrade.upgradeType == Upgrades::UpgradeType::VehicleEfficiency;

    slot->titleText = Label("Title", rt, name, 40, {0.5f, 1.0f}, {0.0f, -40.0f}, {300.0f, 60.0f});
    slot->previewImage = Picture("Preview", rt, "", {0.5f, 1.0f}, {0.0f, -160.0f}, {160.0f, 160.0f});
    RectTransform* badge = Box("Level Badge", rt, {1.0f, 1.0f}, {-40.0f, -110.0f}, {80.0f, 80.0f});
    AddImage(badge, "upgrade_level_badge", false);
    slot->levelText = Label("Level", badge, "1", 40, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
    slot->valueText = Label("Value", rt, "", 36, {0.5f, 1.0f}, {0.0f, -275.0f}, {300.0f, 50.0f});

    RectTransform* stages = Box("Stages", rt, {0.5f, 1.0f}, {0.0f, -325.0f}, {240.0f, 24.0f});
    for (int i = 0; i < StagePips; ++i) {
        // Centres the row of pips on its parent: for four pips x is -90, -30, 30 and 90. Each pip
        // is 48 wide, so the gaps are 12 and the row reaches from -114 to 114, inside the 240 of
        // its box. stageImages is filled from left to right, so index 0 is the first stage.
        const float x = (static_cast<float>(i) - (StagePips - 1) * 0.5f) * 60.0f;
        slot->stageImages.emplace_back(Picture("Stage " + std::to_string(i + 1), stages, "upgrade_stage_pip", {0.5f, 0.5f},
                                               {x, 0.0f}, {48.0f, 20.0f}));
    }

    Button* buy = MakeButton("Buy Button", rt, "button_buy", {0.5f, 0.0f}, {0.0f, 80.0f}, {280.0f, 120.0f});
    // The cost icon and both texts are children of the button, so they move and hide with it.
    auto* buyRect = buy->gameObject().GetComponent<RectTransform>();
    slot->buyButton = buy;
    slot->costIcon = Picture("Cost Icon", buyRect, "", {0.0f, 0.5f}, {56.0f, 0.0f}, {64.0f, 64.0f});
    slot->costText = Label("Cost", buyRect, "", 48, {0.5f, 0.5f}, {30.0f, 0.0f}, {190.0f, 100.0f});
    Text* max = Label("Max", buyRect, "MAX", 52, {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 100.0f});
    // MAX lies in the middle of the button, over the same area as the cost. It starts inactive so
    // that a new slot does not show both at once; whoever turns it on has to hide the cost.
    max->gameObject().SetActive(false);
    slot->maxText = max;
    return slot;
}

// Slots are appended to the caller's vector in shop order, from left to right. Null upgrades get
// no slot, so an index into slots matches an index into upgrades only when the list holds no
// nulls.
UIStartScreen* BuildStartScreen(RectTransform& uiRoot, const std::vector<std::shared_ptr<Upgrades::BaseUpgrade>>& upgrades,
                                std::vector<UpgradeSlot*>& slots)
{
    RectTransform* pageRect = PageRoot("Start Screen", uiRoot);
    auto* page = pageRect->gameObject().AddComponent<UIStartScreen>();
    RectTransform* safeArea = Stretched("Safe Area", pageRect);
    page->safeAreaRectTransform = safeArea;

    // First, so that every button laid over it later is hit before it.
    RectTransform* tap = Element("Tap To Start", safeArea);
    // The anchors span the whole safe area and the offsets then pull the edges in: a positive
    // minimum raises the bottom edge, a negative maximum lowers the top one.
    tap->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    tap->SetOffsetMin({0.0f, TapAreaBottomInset});
    tap->SetOffsetMax({0.0f, -TapAreaTopInset});
    Image* tapImage = AddImage(tap, "", true);
    // The image is there only to be hit: it is a raycast target, so the button gets touches, but
    // its colour keeps it from being seen. Removing it as an empty picture would leave the button
    // without a target.
    tapImage->SetColor(Invisible);
    auto* tapButton = tap->gameObject().AddComponent<Button>();
    tapButton->SetTargetGraphic(tapImage);
    Label("Label", tap, "TAP TO START", 72, {0.5f, 0.0f}, {0.0f, 120.0f}, {900.0f, 120.0f});
    page->tapToStartButton = tapButton;

    // This is -40 - 120 - 40 - 75 = -275, the centre line of the row. The buttons reach from -200
    // to -350, and the tap area begins at -390, so 40 units separate them.
    const float buttonRowY = -EdgeMargin - CounterHeight - TopRowsGap - TopButtonSize * 0.5f; // under the counters
    page->progressionButton = MakeButton("Progression Button", safeArea, "button_progression", {0.0f, 1.0f},
                                         {EdgeMargin + TopButtonSize * 0.5f, buttonRowY}, {TopButtonSize, TopButtonSize});
    page->settingsButton = MakeButton("Settings Button", safeArea, "button_settings", {1.0f, 1.0f},
                                      {-EdgeMargin - TopButtonSize * 0.5f, buttonRowY}, {TopButtonSize, TopButtonSize});
    page->modifiersButton = MakeButton("Modifiers Button", safeArea, "button_modifiers", {0.5f, 1.0f}, {0.0f, buttonRowY},
                                       {420.0f, TopButtonSize}, "BOOST", 52);

    // The coins of a run's reward burst out of the middle of the screen.
    page->coinsCloudSpawnPoint = Box("Coins Cloud Spawn Point", safeArea, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});

    RectTransform* shop = Element("Shop", safeArea);
    // The row is anchored to both bottom corners, so the x of its size delta is relative to the
    // parent: -80 means 40 less on either side. With the pivot on the bottom edge, the y position
    // is the height of that edge, and the row spans 40 to 560, just under the tap area's 570.
    shop->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    shop->SetPivot({0.5f, 0.0f});
    shop->SetAnchoredPosition({0.0f, EdgeMargin});
    shop->SetSizeDelta({-2.0f * EdgeMargin, ShopHeight});
    // Nulls are dropped before the layout so that the spacing below counts only slots that will be
    // built. The raw pointers are borrowed from the caller's shared pointers and are used only
    // within this function.
    std::vector<const Upgrades::BaseUpgrade*> lines;
    for (const auto& upgrade : upgrades)
        if (upgrade)
            lines.push_back(upgrade.get());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Evenly spread: the centres at (i + 0.5) / n of the row.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(lines.size());
        slots.push_back(BuildSlot(shop, *lines[i], x));
    }

    // Last: the coin cloud flies beside the coin counter's icon, so everything built before the
    // counters is drawn under the coins on their way up.
    CurrencyUIPanelSimple* coins = CounterPanel("Coins Panel", safeArea, CurrencyType::Coins, {0.0f, 1.0f},
                                                EdgeMargin + 190.0f, "icon_coin");
    // The gem counter mirrors the coin one from the right edge, hence the negative x. On a 1080
    // wide safe area the two cover 40 to 420 and 660 to 1040.
    CurrencyUIPanelSimple* gems = CounterPanel("Gems Panel", safeArea, CurrencyType::Gems, {1.0f, 1.0f},
                                               -EdgeMargin - 190.0f, "icon_gem");
    page->coinsPanel = coins;
    page->gemsPanel = gems;
    return page;
}

// ---- launch ---------------------------------------------------------------------------------

UILaunch* BuildLaunch(RectTransform& uiRoot, GamePageSet& set)
{
    // The page component receives only the back button and the pull indicator's parts; the two aim
    // inputs are written to the set, because the page has no field filled with them here.
    RectTransform* pageRect = PageRoot("Launch", uiRoot);
    auto* page = pageRect->gameObject().AddComponent<UILaunch>();

    // Both aim inputs start switched off; the game controller turns on the one its set-up uses
    // and deactivates the other, so only one of the two full-screen areas takes touches.
    RectTransform* drag = TouchArea("Aim Drag Input", pageRect);
    set.aimDrag = drag->gameObject().AddComponent<AimDragInput>();
    set.aimDrag->SetEnabled(false);

    RectTransform* timing = TouchArea("Timing Aim Input", pageRect);
    set.timingAim = timing->gameObject().AddComponent<TimingAimInput>();
    set.timingAim->SetEnabled(false);
    // The dial is a child of the timing area, and the needle and power text are children of the
    // dial, so deactivating the timing object hides all of them together.
    RectTransform* dial = Picture("Dial", timing, "timing_dial", {0.5f, 0.0f}, {0.0f, 560.0f}, {640.0f, 360.0f})
                              ->gameObject()
                              .GetComponent<RectTransform>();
    RectTransform* needle = Picture("Needle", dial, "timing_needle", {0.5f, 0.5f}, {0.0f, -150.0f}, {24.0f, 300.0f})
                                ->gameObject()
                                .GetComponent<RectTransform>();
    // The pivot moves to the needle's lower end so that a rotation swings it about its base and
    // not its middle. The y of -150 then places that base, 30 units above the bottom of the 360
    // tall dial.
    needle->SetPivot({0.5f, 0.0f});
    set.timingAim->needle = needle;
    set.timingAim->powerText = Label("Power Text", dial, "0%", 72, {0.5f, 0.5f}, {0.0f, -230.0f}, {400.0f, 100.0f});

    // After the touch areas: the back button is hit before them.
    RectTransform* safeArea = Stretched("Safe Area", pageRect);
    page->safeAreaRectTransform = safeArea;
    page->backButton = MakeButton("Back Button", safeArea, "button_back", {0.0f, 1.0f},
                                  {EdgeMargin + TopButtonSize * 0.5f, -EdgeMargin - TopButtonSize * 0.5f},
                                  {TopButtonSize, TopButtonSize});

    RectTransform* pull = Box("Pull Indicator", safeArea, {0.5f, 0.0f}, {0.0f, 360.0f}, {280.0f, 280.0f});
    AddImage(pull, "pull_ring", false);
    // The fill stretches over the ring picture, so its size follows the 280 by 280 box, and the
    // percentage is created after it to stay readable on top.
    RectTransform* fill = Stretched("Fill", pull);
    page->pullFill = Filled(fill, "pull_ring_fill", Image::FillMethod::Radial360, static_cast<int>(Image::Origin360::Bottom));
    page->pullText = Label("Text", pull, "0%", 64, {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 100.0f});
    page->pullIndicator = &pull->gameObject();
    // The indicator starts hidden. The page holds its root object, so switching that one object
    // shows or hides ring, fill and text together.
    pull->gameObject().SetActive(false);
    return page;
}

// ---- game -----------------------------------------------------------------------------------

// A row of slots under the distance, one per active timed booster, each draining its ring.
void BuildActiveBoosterHud(RectTransform* hudRect)
{
    // Three slots of 140 with two gaps of 24 make a row 468 wide. Its centre is 260 below the top,
    // so it begins at 190, 30 under the distance text, which ends at 160.
    constexpr int Slots = 3;
    constexpr float SlotSize = 140.0f, Gap = 24.0f;
    RectTransform* row = Box("Active Boosters", hudRect, {0.5f, 1.0f}, {0.0f, -EdgeMargin - 220.0f},
                             {Slots * SlotSize + (Slots - 1) * Gap, SlotSize});
    auto* hud = row->gameObject().AddComponent<ActiveBoosterHUD>();
    for (int i = 0; i < Slots; ++i) {
        // The slot centres come out at -164, 0 and 164, one slot plus one gap apart. Using the
        // count in the formula keeps the row centred when Slots changes.
        const float x = (i - (Slots - 1) * 0.5f) * (SlotSize + Gap);
        RectTransform* slotRect = Box("Slot " + std::to_string(i + 1), row, {0.5f, 0.5f}, {x, 0.0f}, {SlotSize, SlotSize});
        AddImage(slotRect, "booster_slot", false);
        auto* slot = slotRect->gameObject().AddComponent<ActiveBoosterSlot>();
        // The timer ring is created before the icon, so the icon, 98 units across, is drawn over
        // it.
        slot->timerFill = Filled(Stretched("Timer", slotRect), "booster_slot_timer", Image::FillMethod::Radial360,
                                 static_cast<int>(Image::Origin360::Top));
        slot->icon = Picture("Icon", slotRect, "", {0.5f, 0.5f}, {0.0f, 0.0f}, {SlotSize * 0.7f, SlotSize * 0.7f});
        hud->slots.push_back(slot);
    }
}

// Creates the readouts of a run and hands their pointers to RunHUD. Nothing here may become a
// raycast target: the HUD lies over the full-screen stick area and would take touches from it.
RunHUD* BuildRunHud(RectTransform* safeArea)
{
    RectTransform* hudRect = Stretched("Run HUD", safeArea);
    auto* hud = hudRect->gameObject().AddComponent<RunHUD>();

    hud->distanceText = Label("Distance Text", hudRect, "0m", 84, {0.5f, 1.0f}, {0.0f, -EdgeMargin - 60.0f}, {600.0f, 120.0f});

    // The run's coins at the top left, across from the restart button.
    RectTransform* coins = Box("Coins", hudRect, {0.0f, 1.0f}, {EdgeMargin + 170.0f, -EdgeMargin - 60.0f}, {340.0f, 110.0f});
    Picture("Icon", coins, "icon_coin", {0.0f, 0.5f}, {48.0f, 0.0f}, {88.0f, 88.0f});
    hud->coinsText = Label("Coins Text", coins, "0", 64, {0.0f, 0.5f}, {210.0f, 0.0f}, {230.0f, 100.0f}, TextAnchor::MiddleLeft);

    // The gauge's centre is 200 above the bottom edge and its radius is 160, so it starts at the
    // 40 unit margin and ends at 360.
    RectTransform* speed = Box("Speed", hudRect, {0.5f, 0.0f}, {0.0f, EdgeMargin + 160.0f}, {320.0f, 320.0f});
    AddImage(speed, "speed_gauge", false);
    // A radial fill from the bottom: the gauge's three quarters are speedFillMax of a full turn.
    hud->speedFill = Filled(Stretched("Fill", speed), "speed_gauge_fill", Image::FillMethod::Radial360,
                            static_cast<int>(Image::Origin360::Bottom));
    hud->speedText = Label("Speed Text", speed, "0", 96, {0.5f, 0.5f}, {0.0f, 10.0f}, {260.0f, 110.0f});
    Label("Unit", speed, "km/h", 40, {0.5f, 0.5f}, {0.0f, -70.0f}, {200.0f, 50.0f});

    // The course runs up the left edge; the markers slide along the track by their anchors.
    RectTransform* progress = Box("Progress", hudRect, {0.0f, 0.5f}, {EdgeMargin + 30.0f, 0.0f}, {28.0f, 900.0f});
    AddImage(progress, "progress_track", false)->SetType(Image::Type::Sliced);
    hud->progressFill = Filled(Stretched("Fill", progress), "progress_fill", Image::FillMethod::Vertical,
                               static_cast<int>(Image::OriginVertical::Bottom));
    // The marker hangs on the bottom of the track with no offset, so its anchor's y is the
    // progress itself: 0.25 puts it 225 units up the 900 tall track. It starts hidden, and since
    // it is created before the player marker, the player is drawn over it where they meet.
    RectTransform* record = Box("Record Marker", progress, {0.5f, 0.0f}, {0.0f, 0.0f}, {72.0f, 72.0f});
    AddImage(record, "marker_record", false);
    record->gameObject().SetActive(false);
    RectTransform* player = Box("Player Marker", progress, {0.5f, 0.0f}, {0.0f, 0.0f}, {72.0f, 72.0f});
    AddImage(player, "marker_player", false);
    hud->recordMarker = record;
    hud->playerMarker = player;
    // The percentage is a child of the player marker and travels with it along the track.
    hud->playerProgressText = Label("Player Progress Text", player, "0%", 40, {1.0f, 0.5f}, {70.0f, 0.0f}, {120.0f, 60.0f},
                                    TextAnchor::MiddleLeft);

    RectTransform* fuel = Box("Fuel", hudRect, {1.0f, 0.5f}, {-EdgeMargin - 30.0f, 0.0f}, {28.0f, 600.0f});
    AddImage(fuel, "fuel_track", false)->SetType(Image::Type::Sliced);
    hud->fuelFill = Filled(Stretched("Fill", fuel), "fuel_fill", Image::FillMethod::Vertical,
                           static_cast<int>(Image::OriginVertical::Bottom));
    Picture("Icon", fuel, "icon_fuel", {0.5f, 1.0f}, {0.0f, 60.0f}, {80.0f, 80.0f});
    // Both sprites have the size of the 28 by 600 fuel track, so exchanging one for the other does
    // not change the bar's dimensions. Keep them in step with the box above.
    hud->fuelSprite = Sprite{"fuel_fill", {28.0f, 600.0f}};
    hud->fuelLowSprite = Sprite{"fuel_fill_low", {28.0f, 600.0f}};
    hud->fuelRoot = &fuel->gameObject();
    // The fuel bar starts hidden, with its fill and icon, through the one object stored in
    // fuelRoot.
    fuel->gameObject().SetActive(false);
    BuildActiveBoosterHud(hudRect);
    return hud;
}

// Fills set.stick and set.runHud as well as returning the page, whose own fields get only the safe
// area and the restart button.
UIGame* BuildGame(RectTransform& uiRoot, GamePageSet& set)
{
    RectTransform* pageRect = PageRoot("Game", uiRoot);
    auto* page = pageRect->gameObject().AddComponent<UIGame>();

    // The floating stick takes the whole screen under the buttons.
    RectTransform* stick = TouchArea("Move Input", pageRect);
    set.stick = stick->gameObject().AddComponent<TouchMoveInput>();
    set.stick->SetEnabled(false);
    Image* background = Picture("Background", stick, "stick_background", {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 320.0f});
    auto* backgroundRect = background->gameObject().GetComponent<RectTransform>();
    // The handle is a child of the background, so its position is an offset from the stick's
    // centre, and moving or hiding the background takes the handle along. The background starts
    // inactive, so no stick is drawn at first.
    Image* handle = Picture("Handle", backgroundRect, "stick_handle", {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});
    background->gameObject().SetActive(false);
    set.stick->background = backgroundRect;
    set.stick->handle = handle->gameObject().GetComponent<RectTransform>();

    RectTransform* safeArea = Stretched("Safe Area", pageRect);
    page->safeAreaRectTransform = safeArea;
    set.runHud = BuildRunHud(safeArea); // draws only: no raycast target in it
    page->restartButton = MakeButton("Restart Button", safeArea, "button_restart", {1.0f, 1.0f},
                                     {-EdgeMargin - TopButtonSize * 0.5f, -EdgeMargin - TopButtonSize * 0.5f},
                                     {TopButtonSize, TopButtonSize});
    return page;
}

// ---- run result and level complete ----------------------------------------------------------

struct ResultLayout {
    // These pointers refer to objects in the page's tree and own nothing. The struct only carries
    // them from the layout builder to the page's fields.
    RectTransform* safeArea = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* buttons = nullptr;
    Text* distance = nullptr;
    Text* reward = nullptr;
    Image* rewardIcon = nullptr;
    Button* skip = nullptr;
    Button* doubleButton = nullptr;
    Button* continueButton = nullptr;
    Text* time = nullptr; // level complete only
    // These two stay null, like the time, for a run result, so code that handles both pages must
    // not read them without a check.
    Text* topSpeed = nullptr;
    Text* coins = nullptr;
};

// Adds one line of the result table and returns only the value's text, since the caption does not
// change. In panel coordinates the caption covers -360 to 0 and the value 0 to 360, so the two
// meet in the middle without overlapping.
Text* StatRow(RectTransform* panel, const std::string& name, const std::string& label, float y)
{
    Label(name + " Label", panel, label, 44, {0.5f, 1.0f}, {-180.0f, y}, {360.0f, 70.0f}, TextAnchor::MiddleLeft);
    return Label(name + " Text", panel, "", 52, {0.5f, 1.0f}, {180.0f, y}, {360.0f, 70.0f}, TextAnchor::MiddleRight);
}

// Builds the widgets common to both result pages, in touch order: dim, panel, skip area, buttons.
// Swapping the last two would let the skip area cover the double and continue buttons.
ResultLayout BuildResultLayout(RectTransform* pageRect, const std::string& title, bool levelComplete)
{
    ResultLayout l;
    // The dim takes every touch outside the panel: nothing under a result can be pressed.
    AddImage(Stretched("Background", pageRect), "", true)->SetColor(Dim);
    // The panel is centred and fits the smallest screen; the safe area holds nothing of it.
    l.safeArea = Stretched("Safe Area", pageRect);

    // Level complete has three more rows of 90, yet the panel grows by only 200, so the space over
    // the buttons falls from 190 to 120 units. A further row needs the height recalculated.
    const float height = levelComplete ? 1300.0f : 1100.0f;
    l.panel = Box("Panel", pageRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, height});
    AddImage(l.panel, "result_panel", true)->SetType(Image::Type::Sliced);
    Label("Title", l.panel, title, 80, {0.5f, 1.0f}, {0.0f, -100.0f}, {820.0f, 120.0f});

    float y = -230.0f;
    l.distance = StatRow(l.panel, "Distance", "DISTANCE", y);
    if (levelComplete) {
        // Each call lowers y and passes the new value, giving rows at -320, -410 and -500. The
        // reward below is placed from the last y, so it sits at -390 in a run result and at -660
        // in level complete.
        l.time = StatRow(l.panel, "Time", "TIME", y -= 90.0f);
        l.topSpeed = StatRow(l.panel, "Top Speed", "TOP SPEED", y -= 90.0f);
        l.coins = StatRow(l.panel, "Coins", "COINS", y -= 90.0f);
    }
    RectTransform* reward = Box("Reward", l.panel, {0.5f, 1.0f}, {0.0f, y - 160.0f}, {700.0f, 160.0f});
    // The amount is aligned right and its box ends at 200, while the icon starts at 210, so the
    // icon stays beside the number however many digits it has.
    l.reward = Label("Reward Text", reward, "+0", 110, {0.5f, 0.5f}, {-60.0f, 0.0f}, {520.0f, 150.0f}, TextAnchor::MiddleRight);
    l.rewardIcon = Picture("Reward Icon", reward, "", {0.5f, 0.5f}, {270.0f, 0.0f}, {120.0f, 120.0f});

    // Skip covers the panel while the reward counts; the button row, later, lies over it.
    RectTransform* skip = Stretched("Skip Button", l.panel);
    // As a child of the panel, the skip area catches taps on the panel's free space before the
    // panel's own image does. The image is invisible but a raycast target, which the button needs.
    Image* skipImage = AddImage(skip, "", true);
    skipImage->SetColor(Invisible);
    l.skip = skip->gameObject().AddComponent<Button>();
    l.skip->SetTargetGraphic(skipImage);

    // The last argument sets the pivot on the bottom edge: the row stands 60 above the panel's
    // bottom, and scaling it grows it upwards from there. Inside its 380 height, continue covers 5
    // to 145 and double 205 to 375.
    l.buttons = Box("Buttons", l.panel, {0.5f, 0.0f}, {0.0f, 60.0f}, {800.0f, 380.0f}, {0.5f, 0.0f});
    l.doubleButton = MakeButton("Double Button", l.buttons, "button_double_video", {0.5f, 1.0f}, {0.0f, -90.0f},
                                {640.0f, 170.0f}, "x2", 72);
    Picture("Video Icon", l.doubleButton->gameObject().GetComponent<RectTransform>(), "icon_video", {0.0f, 0.5f},
            {90.0f, 0.0f}, {96.0f, 96.0f});
    l.continueButton = MakeButton("Continue Button", l.buttons, "button_continue", {0.5f, 0.0f}, {0.0f, 75.0f},
                                  {520.0f, 140.0f}, "CONTINUE", 56);
    return l;
}

// A template, so that it works for any page type with these nine members; a page lacking one fails
// to compile. The time, top speed and coins are not copied here, because only level complete has
// them filled.
template <class Page>
void WireResult(Page* page, const ResultLayout& l)
{
    page->safeAreaRectTransform = l.safeArea;
    page->panelScalable = l.panel;
    page->buttonsScalable = l.buttons;
    page->rewardText = l.reward;
    page->rewardCurrencyIcon = l.rewardIcon;
    page->distanceText = l.distance;
    page->skipButton = l.skip;
    page->doubleButton = l.doubleButton;
    page->continueButton = l.continueButton;
}

UIRunResult* BuildRunResult(RectTransform& uiRoot)
{
    RectTransform* pageRect = PageRoot("Run Result", uiRoot);
    auto* page = pageRect->gameObject().AddComponent<UIRunResult>();
    // The layout is needed only for the wiring, so the temporary can go: the objects it points to
    // live on in the page's tree.
    WireResult(page, BuildResultLayout(pageRect, "RUN OVER", false));
    return page;
}

UILevelComplete* BuildLevelComplete(RectTransform& uiRoot)
{
    RectTransform* pageRect = PageRoot("Level Complete", uiRoot);
    auto* page = pageRect->gameObject().AddComponent<UILevelComplete>();
    // The layout is kept in a variable here because the three extra texts have to be copied after
    // the shared wiring.
    const ResultLayout l = BuildResultLayout(pageRect, "LEVEL COMPLETE", true);
    WireResult(page, l);
    page->timeText = l.time;
    page->topSpeedText = l.topSpeed;
    page->coinsText = l.coins;
    return page;
}

} // namespace

// Call it once per UI root, as each call adds a complete new set of pages under it. Null entries
// in shopUpgrades are allowed and skipped.
GamePageSet BuildGamePages(RectTransform& uiRoot, const std::vector<std::shared_ptr<Upgrades::BaseUpgrade>>& shopUpgrades)
{
    // Child order is draw and touch order: later pages lie over earlier ones.
    GamePageSet set;
    set.startScreen = BuildStartScreen(uiRoot, shopUpgrades, set.slots);
    // Both this builder and BuildGame write other members of the same set while they run, so the
    // set must exist before them and must not be reset between the calls.
    set.launch = BuildLaunch(uiRoot, set);
    set.game = BuildGame(uiRoot, set);
    set.runResult = BuildRunResult(uiRoot);
    set.levelComplete = BuildLevelComplete(uiRoot);
    return set;
}

} // namespace Kestova
