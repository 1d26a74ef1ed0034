/*
 * Builds the progression page and the template of its level cards. The page gets a road with a
 * fill image, an empty container and the card prefab; no card is created here, as the page
 * component holds the prefab, the spacing and the levels needed for that. Card height and gap set
 * both the spacing and the road length, which keeps road and cards in step.
 */
#include "content/ui/ProgressionPagePrefab.h"

#include <string>

#include "content/ui/Widgets.h"
#include "game/flow/LevelsDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/PageRaycaster.h"
#include "ui/pages/UIProgression.h"
#include "ui/pages/UIProgressionItem.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Widgets;

namespace {

constexpr float CardHeight = 220.0f;
constexpr float CardGap = 40.0f;

void BuildCard(GameObject& root)
{
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta({760.0f, CardHeight});
    auto* item = root.AddComponent<UIProgressionItem>();
    RectTransform* panel = Stretched("Panel", rt);
    item->panelTransform = panel;
    item->backgroundImage = AddImage(panel, "progression_card_locked", false);
    item->backgroundImage->SetType(Image::Type::Sliced);
    // Both background sprites have the size of the card, so swapping them does not call for a new
    // layout. The image starts with the locked one.
    item->unlockedBackgroundSprite = Sprite{"progression_card", {760.0f, CardHeight}};
    item->lockedBackgroundSprite = Sprite{"progression_card_locked", {760.0f, CardHeight}};
    item->iconImage = Picture("Icon", panel, "", {0.0f, 0.5f}, {120.0f, 0.0f}, {160.0f, 160.0f});
    item->titleText = Label("Title", panel, "", 52, {0.5f, 0.5f}, {40.0f, 30.0f}, {400.0f, 70.0f});
    // Unknown fills the same rectangle as Title, and Lock is centred on the same point as Icon.
    // All four are left active here, so the item has to choose which of each pair is seen.
    RectTransform* unknown = Box("Unknown", panel, {0.5f, 0.5f}, {40.0f, 30.0f}, {400.0f, 70.0f});
    AddText(unknown, "???", 52);
    item->unknownObject = &unknown->gameObject();
    item->numberText = Label("Number", panel, "", 72, {1.0f, 0.5f}, {-90.0f, 20.0f}, {140.0f, 90.0f});
    item->conditionText = Label("Condition", panel, "", 36, {0.5f, 0.5f}, {40.0f, -40.0f}, {400.0f, 50.0f});
    item->lockImage = Picture("Lock", panel, "icon_lock", {0.0f, 0.5f}, {120.0f, 0.0f}, {110.0f, 110.0f});
    RectTransform* check = Box("Checkmark", panel, {1.0f, 0.0f}, {-50.0f, 50.0f}, {80.0f, 80.0f});
    AddImage(check, "icon_check", false);
    item->checkmarkObject = &check->gameObject();
    // The dot hangs from the card's root rather than from Panel, so moving or scaling Panel does
    // not carry it along.
    item->dotImage = Picture("Dot", rt, "progression_dot", {0.0f, 0.5f}, {-60.0f, 0.0f}, {40.0f, 40.0f});
}

} // namespace

UIProgression* BuildProgressionPage(RectTransform& uiRoot, std::shared_ptr<const LevelsDatabase> levels)
{
    RectTransform* pageRect = Stretched("Progression", &uiRoot);
    pageRect->gameObject().AddComponent<Canvas>();
    AddGraphicRaycaster(pageRect->gameObject());
    auto* page = pageRect->gameObject().AddComponent<UIProgression>();
    AddImage(Stretched("Background", pageRect), "progression_background", true);
    RectTransform* safeArea = Stretched("Safe Area", pageRect);
    page->safeAreaRectTransform = safeArea;
    page->levelsDatabase = std::move(levels);

    // The count is read through the page because the parameter has been moved from and is null by
    // now.
    const int count = page->levelsDatabase ? page->levelsDatabase->Count() : 0;
    // The road runs from the centre of the first card to the centre of the last, so it has one
    // step fewer than there are cards: five cards give 4 * 260 = 1040. With no cards the formula
    // would give -260, hence the zero for one card or none.
    const float roadLength = count > 1 ? (count - 1) * (CardHeight + CardGap) : 0.0f;
    RectTransform* road = Box("Road", safeArea, Centre, {-420.0f, 0.0f}, {24.0f, roadLength});
    AddImage(road, "progression_road", false)->SetType(Image::Type::Sliced);
    page->progressFillImage = Filled(Stretched("Fill", road), "progression_road_fill", Image::FillMethod::Vertical,
                                     static_cast<int>(Image::OriginVertical::Bottom));

    // The container adds one card height to the road, half a card beyond each end: 1260 for five
    // cards. Both boxes share the same vertical centre, which lines the ends up.
    RectTransform* items = Box("Items", safeArea, Centre, {40.0f, 0.0f}, {760.0f, roadLength + CardHeight});
    page->itemsContainer = items;
    page->itemSpacing = CardHeight + CardGap;
    page->itemPrefab = Prefab{"Progression Card", BuildCard};

    page->backButton = MakeButton("Back Button", safeArea, "button_back", {0.0f, 1.0f}, {115.0f, -115.0f}, {150.0f, 150.0f});
    return page;
}

} // namespace Kestova
