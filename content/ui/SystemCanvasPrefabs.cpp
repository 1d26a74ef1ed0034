/*
 * Builds two separate canvases under the start-up object, one for toast and busy panel and one for
 * the transition cover, each with its own sorting order. Small helpers create the objects, and
 * each canvas carries a behaviour component that receives pointers to the parts it drives. The
 * pre-initialisers are added to the start-up object only after both canvases are complete.
 */
#include "content/ui/SystemCanvasPrefabs.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/overlay/FadeOverlayPanel.h"
#include "startup/overlay/OverlayPreInitializer.h"
#include "startup/overlay/SystemMessageBehavior.h"
#include "startup/overlay/SystemMessagePreInitializer.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr Vector2 ReferenceResolution{1080.0f, 1920.0f}; // the game's portrait phone
// Each object created in these builders is put on this layer explicitly, so a new one needs the
// same call.
constexpr int UILayer = 5;

// Both anchors are the same point, so the size delta is the real size and the position is an
// offset from that point of the parent. Anchor (0.5, 0) with position (0, 520) means centred, 520
// units above the parent's lower edge.
RectTransform* Child(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->gameObject().SetLayer(UILayer);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// Takes no size: the text stretches over its parent, so the parent's box decides where it is
// centred.
Text* Label(const std::string& name, RectTransform* parent, int fontSize)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->gameObject().SetLayer(UILayer);
    rt->Stretch();
    auto* text = rt->gameObject().AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

RectTransform* RootCanvas(const std::string& name, GameObject& startup, int sortingOrder)
{
    RectTransform* rt = RectTransform::Create(name, &startup.transform());
    rt->gameObject().SetLayer(UILayer);
    rt->gameObject().AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = rt->gameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    return rt;
}

void BuildSystemMessages(GameObject& startup)
{
    RectTransform* canvas = RootCanvas("SystemMessages", startup, SYSTEM_MESSAGE_SORTING_ORDER);
    auto* messages = canvas->gameObject().AddComponent<SystemMessageBehavior>();

    // Toast: a rounded bar in the lower third; the text takes the tap that dismisses it.
    RectTransform* toast = Child("MessagePanel", canvas, {0.5f, 0.0f}, {0.0f, 520.0f}, {900.0f, 160.0f});
    auto* toastImage = toast->gameObject().AddComponent<Image>();
    toastImage->SetSprite("system_toast_background", 900.0f, 160.0f);
    toastImage->SetType(Image::Type::Sliced);
    toastImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.8f});
    toastImage->SetRaycastTarget(false);
    Text* messageText = Label("MessageText", toast, 44);
    // Label turns touches off, so they are turned on again here. The bar's image ignores them, and
    // the text fills the bar, so the whole toast still reacts to a tap.
    messageText->SetRaycastTarget(true);

    // Busy panel: a full-screen dim that blocks input, a spinner and a status line.
    RectTransform* busy = RectTransform::Create("LoadingPanel", canvas);
    busy->gameObject().SetLayer(UILayer);
    busy->Stretch();
    auto* dim = busy->gameObject().AddComponent<Image>();
    dim->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    // The spinner spans -20 to 140 around the panel's centre and the status line -150 to -50,
    // which leaves 30 units between them.
    RectTransform* spinner = Child("LoadingIcon", busy, {0.5f, 0.5f}, {0.0f, 60.0f}, {160.0f, 160.0f});
    auto* spinnerImage = spinner->gameObject().AddComponent<Image>();
    spinnerImage->SetSprite("system_spinner", 160.0f, 160.0f);
    spinnerImage->SetRaycastTarget(false);
    RectTransform* statusRect = Child("LoadingStatus", busy, {0.5f, 0.5f}, {0.0f, -100.0f}, {900.0f, 100.0f});
    Text* status = Label("Text", statusRect, 40);
    status->SetText("Loading..");

    // The behaviour finds its parts only through these pointers, so a rebuilt or renamed part must
    // be assigned here again.
    messages->messagePanelRectTransform = toast;
    messages->messageText = messageText;
    messages->loadingPanelObject = &busy->gameObject();
    messages->loadingStatusText = status;
    messages->loadingIconRectTransform = spinner;
}

void BuildOverlayPanel(GameObject& startup)
{
    RectTransform* canvas = RootCanvas("Overlay", startup, OVERLAY_SORTING_ORDER);
    canvas->Stretch();
    auto* panel = canvas->gameObject().AddComponent<FadeOverlayPanel>();
    // OutQuad starts fast and slows towards the end, InQuad starts slowly and speeds up.
    panel->showEasingType = Ease::OutQuad;
    panel->hideEasingType = Ease::InQuad;

    RectTransform* cover = RectTransform::Create("Cover", canvas);
    cover->gameObject().SetLayer(UILayer);
    cover->Stretch();
    cover->gameObject().AddComponent<Image>()->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f}); // blocks input while up

    // Anchored to the lower right corner, so x is negative to move inwards. With the centre 120
    // units in and a size of 120, a margin of 60 remains on both sides. It comes after the cover,
    // which would otherwise hide it.
    RectTransform* spinner = Child("LoadingIcon", canvas, {1.0f, 0.0f}, {-120.0f, 120.0f}, {120.0f, 120.0f});
    auto* spinnerImage = spinner->gameObject().AddComponent<Image>();
    spinnerImage->SetSprite("system_spinner", 160.0f, 160.0f);
    spinnerImage->SetRaycastTarget(false);
    panel->loadingObject = &spinner->gameObject();
}

} // namespace

void BuildSystemCanvases(GameObject& startup)
{
    BuildSystemMessages(startup);
    BuildOverlayPanel(startup);
    startup.AddComponent<SystemMessagePreInitializer>();
    startup.AddComponent<OverlayPreInitializer>();
}

} // namespace Kestova
