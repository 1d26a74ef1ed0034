/*
 * Loads the legal links from their content file and builds the settings popup that uses them. The
 * page stacks toggle and choice rows from the top of its panel, each made by a helper that creates
 * the label and button, attaches the matching settings component and wires its parts. The caller
 * then sets what tells one row from another, such as the audio type or comfort option. The links
 * are checked while loading, so the page builder takes them as they are.
 */
#include "content/ui/SettingsPagePrefab.h"

#include <nlohmann/json.hpp>

#include "content/ContentReaders.h"
#include "content/ui/Widgets.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/GameObject.h"
#include "platform/services/SoundService.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/PageRaycaster.h"
#include "ui/pages/SettingsButtons.h"
#include "ui/pages/UISettings.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Widgets;

namespace {

constexpr float RowHeight = 100.0f;
constexpr float RowGap = 12.0f;

// Works for a component type that has the image, sprite, knob and selection fields assigned below.
// The component is returned so that the caller can set the fields specific to its type; the haptic
// row needs none.
template <class Toggle>
Toggle* ToggleRow(RectTransform* panel, const std::string& name, const std::string& label, float y)
{
    Label(name + " Label", panel, label, 44, {0.5f, 1.0f}, {-150.0f, y}, {500.0f, RowHeight}, TextAnchor::MiddleLeft);
    Button* button = MakeButton(name, panel, "toggle_on", {0.5f, 1.0f}, {250.0f, y}, {200.0f, 90.0f});
    RectTransform* rt = button->gameObject().GetComponent<RectTransform>();
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    toggle->imageRef = button->gameObject().GetComponent<Image>();
    toggle->activeSprite = Sprite{"toggle_on", {200.0f, 90.0f}};
    toggle->disableSprite = Sprite{"toggle_off", {200.0f, 90.0f}};
    // The knob is anchored to the button's right edge and the button is created with the "on"
    // sprite, so an untouched row looks switched on.
    RectTransform* knob = Box("Knob", rt, {1.0f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}, {1.0f, 0.5f});
    AddImage(knob, "toggle_knob", false);
    toggle->knobRectTransform = knob;
    // The selection image covers the whole toggle and is created after the knob, so it would draw
    // over it; it starts inactive.
    Image* selection = AddImage(Stretched("Selection", rt), "", false);
    selection->gameObject().SetActive(false);
    toggle->selectionImage = selection;
    return toggle;
}

SettingsChoiceButton* ChoiceRow(RectTransform* panel, const std::string& name, const std::string& label, float y,
                                SettingsChoiceButton::Choice choice)
{
    Label(name + " Label", panel, label, 44, {0.5f, 1.0f}, {-150.0f, y}, {500.0f, RowHeight}, TextAnchor::MiddleLeft);
    Button* button = MakeButton(name, panel, "button_choice", {0.5f, 1.0f}, {250.0f, y}, {240.0f, 90.0f}, "", 40);
    auto* rt = button->gameObject().GetComponent<RectTransform>();
    auto* choiceButton = rt->gameObject().AddComponent<SettingsChoiceButton>();
    choiceButton->choice = choice;
    // The button's own caption is left empty and the value gets a separate text, whose pointer the
    // component keeps so that it can be rewritten when the choice changes.
    choiceButton->valueText = AddText(Stretched("Value", rt), "", 40);
    return choiceButton;
}

// An empty link is accepted and skips the URL check. For a refused one the error carries the key,
// so the message points at the exact field of the content file.
void CheckLink(const nlohmann::json& root, const std::string& key, std::string& into, const ContentPath& at)
{
    into = ReadString(root, key, "", at);
    if (!into.empty() && !UrlOpener::IsAllowed(into))
        at.Field(key).Fail("expected an https:// URL, got \"" + into + "\"");
}

} // namespace

LinkSettings LoadLinkSettings(const std::string& contentDir)
{
    const ContentTable table = ReadContentTable(contentDir, LINKS_FILE);
    // These are references into the local table, which therefore has to stay alive until both
    // links are read. The first bad link ends the load, so a second one is not reported in the
    // same run.
    const nlohmann::json& root = table.root;
    const ContentPath& at = table.at;
    LinkSettings links;
    CheckLink(root, "privacyPolicyUrl", links.privacyPolicyUrl, at);
    CheckLink(root, "termsOfUseUrl", links.termsOfUseUrl, at);
    return links;
}

UISettings* BuildSettingsPage(RectTransform& uiRoot, const LinkSettings& links)
{
    RectTransform* pageRect = Stretched("Settings", &uiRoot);
    pageRect->gameObject().AddComponent<Canvas>();
    AddGraphicRaycaster(pageRect->gameObject());
    auto* page = pageRect->gameObject().AddComponent<UISettings>();

    // The fade is a button over the whole page, created before the panel. The panel's image is a
    // raycast target, so a tap between its rows stops there and does not reach the fade.
    RectTransform* fade = Stretched("Fade", pageRect);
    Image* fadeImage = AddImage(fade, "", true);
    fadeImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    auto* fadeButton = fade->gameObject().AddComponent<Button>();
    fadeButton->SetTargetGraphic(fadeImage);
    page->fadeButton = fadeButton;
    page->safeAreaRectTransform = Stretched("Safe Area", pageRect);

    RectTransform* panel = Box("Panel", pageRect, Centre, {0.0f, 0.0f}, {920.0f, 1600.0f});
    AddImage(panel, "settings_panel", true)->SetType(Image::Type::Sliced);
    page->panelScalable = panel;
    Label("Title", panel, "SETTINGS", 80, {0.5f, 1.0f}, {0.0f, -90.0f}, {800.0f, 120.0f});
    page->closeButton = MakeButton("Close Button", panel, "button_close", {1.0f, 1.0f}, {-80.0f, -80.0f}, {110.0f, 110.0f});

    // Rows sit 112 apart, from -210 for the first to -1218 for the tenth. The link buttons at the
    // bottom begin at -1460 in the 1600 high panel, so one more row fits, at -1330, while a
    // second, at -1442, would run into them.
    float y = -210.0f;
    const float step = RowHeight + RowGap;
    auto* sound = ToggleRow<SettingsSoundToggleButton>(panel, "Sound Toggle", "SOUND", y);
    sound->universal = true;
    // The step is subtracted inside the argument, so each call moves y before its row is placed.
    // The order of these calls is the order on screen.
    auto* music = ToggleRow<SettingsSoundToggleButton>(panel, "Music Toggle", "MUSIC", y -= step);
    music->universal = false;
    music->type = AudioType::Music;
    auto* effects = ToggleRow<SettingsSoundToggleButton>(panel, "Effects Toggle", "EFFECTS", y -= step);
    effects->universal = false;
    effects->type = AudioType::Sound;
    ToggleRow<SettingsHapticToggleButton>(panel, "Haptic Toggle", "VIBRATION", y -= step);
    ChoiceRow(panel, "Haptic Strength", "VIBRATION STRENGTH", y -= step, SettingsChoiceButton::Choice::HapticStrength);
    using Option = SettingsComfortToggleButton::Option;
    const std::pair<const char*, Option> comfort[] = {
        {"CAMERA SHAKE", Option::CameraShake},
        {"SPEED LINES", Option::SpeedLines},
        {"REDUCED MOTION", Option::ReducedMotion},
        {"COLOUR-SAFE MARKERS", Option::ColourSafePalette},
    };
    // Object names are kept apart from the captions, so a caption can change without breaking
    // lookups by path. The loop is bounded by the other array and pairs the two by index, so a new
    // option needs an entry in both, at the same position.
    const char* names[] = {"Camera Shake Toggle", "Speed Lines Toggle", "Reduced Motion Toggle", "Colour Safe Toggle"};
    for (std::size_t i = 0; i < std::size(comfort); ++i)
        ToggleRow<SettingsComfortToggleButton>(panel, names[i], comfort[i].first, y -= step)->option = comfort[i].second;
    ChoiceRow(panel, "Frame Rate Cap", "FRAME RATE", y -= step, SettingsChoiceButton::Choice::FrameRateCap);

    Button* privacy = MakeButton("Privacy Button", panel, "button_link", {0.5f, 0.0f}, {-210.0f, 90.0f}, {380.0f, 100.0f},
                                 "PRIVACY", 40);
    // The URL is handed on even when it is empty; both buttons are built whatever the links hold.
    privacy->gameObject().AddComponent<SettingsPrivacyButton>()->url = links.privacyPolicyUrl;
    Button* terms = MakeButton("Terms Button", panel, "button_link", {0.5f, 0.0f}, {210.0f, 90.0f}, {380.0f, 100.0f},
                               "TERMS", 40);
    terms->gameObject().AddComponent<SettingsTermsButton>()->url = links.termsOfUseUrl;
    return page;
}

} // namespace Kestova
