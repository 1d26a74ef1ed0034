/*
 * Builds the boosts popup under the UI root: a dimmed full-screen button, a panel sized to the
 * number of modifiers, and a column of slots hung from the panel's top edge. The page component
 * receives the close buttons and the panel, while each slot component receives its own icon,
 * price, buttons and timer. Panel height and slot positions come from the same two constants, so
 * they have to change together.
 */
#include "content/ui/PreRunModifiersPopupPrefab.h"

#include "content/ui/Widgets.h"
#include "game/boosters/PreRunModifierDatabase.h"
#include "game/boosters/PreRunModifierSlot.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PageRaycaster.h"
#include "ui/pages/UIPreRunModifiersPopup.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Widgets;

namespace {

constexpr float SlotHeight = 300.0f;
constexpr float SlotGap = 30.0f;

void BuildSlot(RectTransform* panel, const PreRunModifierData& data, float y)
{
    RectTransform* rt = Box(PreRunModifierSlotName(static_cast<int>(data.modifierType)), panel, {0.5f, 1.0f}, {0.0f, y},
                            {820.0f, SlotHeight});
    AddImage(rt, "upgrade_slot_panel", false)->SetType(Image::Type::Sliced);
    auto* slot = rt->gameObject().AddComponent<PreRunModifierSlot>();
    slot->modifierType = data.modifierType;
    slot->icon = Picture("Icon", rt, "", {0.0f, 0.5f}, {130.0f, 0.0f}, {180.0f, 180.0f});
    Label("Title", rt, data.title, 48, {0.5f, 1.0f}, {90.0f, -60.0f}, {560.0f, 80.0f});
    // Adding a half before the cast rounds a non-negative percentage to the nearest whole number:
    // 12.6 becomes 13.1 and is shown as "+13%".
    Label("Bonus", rt, "+" + std::to_string(static_cast<int>(data.bonusPercent + 0.5f)) + "%", 44, {0.5f, 1.0f}, {90.0f, -130.0f},
          {560.0f, 60.0f});

    Button* gems = MakeButton("Gems Button", rt, "button_buy", {0.5f, 0.0f}, {-40.0f, 70.0f}, {260.0f, 110.0f});
    auto* gemsRect = gems->gameObject().GetComponent<RectTransform>();
    slot->costCurrencyIcon = Picture("Currency Icon", gemsRect, "icon_gem", {0.0f, 0.5f}, {55.0f, 0.0f}, {70.0f, 70.0f});
    slot->costText = Label("Cost", gemsRect, "", 48, Centre, {35.0f, 0.0f}, {170.0f, 100.0f});
    slot->spendGemsButton = gems;

    Button* video = MakeButton("Video Button", rt, "button_double_video", {0.5f, 0.0f}, {250.0f, 70.0f}, {260.0f, 110.0f});
    Picture("Video Icon", video->gameObject().GetComponent<RectTransform>(), "icon_video", Centre, {0.0f, 0.0f}, {80.0f, 80.0f});
    slot->watchAdButton = video;

    // The timer lies over both buttons: they span x from -170 to 380 and it spans -175 to 385, at
    // the same height. It therefore starts inactive, and the buttons have to be hidden while it
    // shows.
    Text* timer = Label("Timer", rt, "", 64, {0.5f, 0.0f}, {105.0f, 70.0f}, {560.0f, 110.0f});
    timer->gameObject().SetActive(false);
    slot->timerText = timer;
}

} // namespace

// The result becomes part of the object path, so changing a string here breaks lookups by name. A
// type without a case of its own still gets a name, "Modifier " plus its number. Two entries of
// one type would get the same name.
std::string PreRunModifierSlotName(int upgradeType)
{
    switch (static_cast<UpgradeType>(upgradeType)) {
    case UpgradeType::LauncherPower: return "Launch Power";
    case UpgradeType::VehicleEfficiency: return "Efficiency";
    case UpgradeType::IncomeMultiplier: return "Income";
    default: return "Modifier " + std::to_string(upgradeType);
    }
}

UIPreRunModifiersPopup* BuildPreRunModifiersPopup(RectTransform& uiRoot, const PreRunModifierDatabase* database)
{
    RectTransform* pageRect = Stretched("Pre-Run Modifiers", &uiRoot);
    pageRect->gameObject().AddComponent<Canvas>();
    AddGraphicRaycaster(pageRect->gameObject());
    auto* page = pageRect->gameObject().AddComponent<UIPreRunModifiersPopup>();

    // The background comes before the panel, so the panel lies over it and, being a raycast
    // target, keeps taps on its empty areas from closing the popup.
    RectTransform* background = Stretched("Background", pageRect);
    Image* backgroundImage = AddImage(background, "", true);
    backgroundImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    auto* backgroundButton = background->gameObject().AddComponent<Button>();
    backgroundButton->SetTargetGraphic(backgroundImage);
    page->backgroundCloseButton = backgroundButton;
    page->safeAreaRectTransform = Stretched("Safe Area", pageRect);

    // A null database counts as empty: the panel is then 300 high and holds just the title and the
    // close button. Two modifiers give 300 + 2 * 330 = 960.
    const std::size_t count = database ? database->modifiers.size() : 0;
    const float height = 300.0f + static_cast<float>(count) * (SlotHeight + SlotGap);
    RectTransform* panel = Box("Panel", pageRect, Centre, {0.0f, 0.0f}, {920.0f, height});
    AddImage(panel, "popup_panel", true)->SetType(Image::Type::Sliced);
    page->panelScalable = panel;
    Label("Title", panel, "BOOSTS", 72, {0.5f, 1.0f}, {0.0f, -90.0f}, {600.0f, 120.0f});
    page->closeButton = MakeButton("Close Button", panel, "button_close", {1.0f, 1.0f}, {-80.0f, -80.0f}, {110.0f, 110.0f});

    // Slots are placed by their centres, so the first one starts half a slot below the 200
    // reserved for the header, at -350, and the next is at -680.
    float y = -200.0f - SlotHeight * 0.5f;
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto& data = database->modifiers[i])
            BuildSlot(panel, *data, y);
        // The step is taken for a null entry too, which leaves an empty place in the column,
        // matching the height that counted it.
        y -= SlotHeight + SlotGap;
    }
    return page;
}

} // namespace Kestova
