/*
 * Describes the popup as a prefab whose build step fills a root object from the top down: canvas
 * and scaler on the root, then the backdrop, then a panel holding the message, the spinner and the
 * retry button. The popup component is added last, once the objects it points to exist, and gets
 * them together with the settings. Message and spinner sit at the same position in the panel; the
 * build leaves the message active and the spinner inactive.
 */
#include "content/ui/NetworkCheckPopupPrefab.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/network/NetworkCheckPopup.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr Vector2 ReferenceResolution{1080.0f, 1920.0f}; // a portrait phone

// Sets no anchors, so a box keeps the ones RectTransform::Create gave it. Position and size are in
// units of the reference resolution.
RectTransform* MakeBox(const std::string& name, RectTransform* parent, Vector2 position, Vector2 size)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Text* MakeText(const std::string& name, RectTransform* parent, const std::string& value, int size, Vector2 position, Vector2 box)
{
    auto* text = MakeBox(name, parent, position, box)->gameObject().AddComponent<Text>();
    text->SetText(value);
    text->SetFontSize(size);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // A text must not take the touch of what lies under it: the retry label covers the whole 420
    // by 140 button.
    text->SetRaycastTarget(false);
    return text;
}

void Build(GameObject& root, const NetworkSettings& settings)
{
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetSortingOrder(NETWORK_CHECK_POPUP_SORTING_ORDER);
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    RectTransform* canvasRect = &RectTransform::GetOrAdd(root);

    // The backdrop is a raycast target so that nothing under the popup can be pressed.
    RectTransform* backdropRect = RectTransform::Create("Backdrop", canvasRect);
    backdropRect->Stretch();
    auto* backdrop = backdropRect->gameObject().AddComponent<Image>();
    backdrop->SetColor(Color{0.0f, 0.0f, 0.0f, 0.75f});

    // Created after the backdrop, so it lies over it and its button is reached before the
    // full-screen touch area.
    RectTransform* panel = MakeBox("Panel", canvasRect, {0.0f, 0.0f}, {900.0f, 760.0f});
    auto* panelImage = panel->gameObject().AddComponent<Image>();
    panelImage->SetSprite("popup_panel", 900.0f, 760.0f);
    panelImage->SetType(Image::Type::Sliced);

    // Has no graphic of its own. It groups title and body so that switching this one object hides
    // or shows both.
    RectTransform* message = MakeBox("Message", panel, {0.0f, 120.0f}, {800.0f, 400.0f});
    MakeText("Title", message, "No connection", 64, {0.0f, 90.0f}, {800.0f, 120.0f});
    MakeText("Body", message, "Please check your internet connection and try again.", 40, {0.0f, -60.0f}, {760.0f, 180.0f});

    RectTransform* busy = MakeBox("Busy", panel, {0.0f, 120.0f}, {160.0f, 160.0f});
    busy->gameObject().AddComponent<Image>()->SetSprite("loading_spinner", 160.0f, 160.0f);
    busy->gameObject().SetActive(false);

    // The button reaches from -310 to -170 around its centre at -240, which leaves 90 units below
    // the message box, whose lower edge is 120 - 200 = -80.
    RectTransform* retryRect = MakeBox("RetryButton", panel, {0.0f, -240.0f}, {420.0f, 140.0f});
    auto* retryImage = retryRect->gameObject().AddComponent<Image>();
    retryImage->SetSprite("button_retry", 420.0f, 140.0f);
    retryImage->SetType(Image::Type::Sliced);
    auto* retry = retryRect->gameObject().AddComponent<Button>();
    retry->SetTargetGraphic(retryImage);
    MakeText("Label", retryRect, "Retry", 48, {0.0f, 0.0f}, {420.0f, 140.0f});

    auto* popup = root.AddComponent<NetworkCheckPopup>();
    popup->retryButton = retry;
    popup->textObject = &message->gameObject();
    popup->loadingObject = &busy->gameObject();
    popup->settings = settings;
}

} // namespace

Prefab NetworkCheckPopupPrefab(const NetworkSettings& settings)
{
    // The settings are captured by value, so the prefab can be built after the caller's reference
    // is gone.
    return Prefab{"NetworkCheckPopup", [settings](GameObject& root) { Build(root, settings); }};
}

} // namespace Kestova
