/*
 * Builds the two canvases that hang from the startup object: one for the toast and busy panel, one
 * for the fade overlay. Each gets a behaviour component whose pointers are wired to the objects
 * built here, and the startup object then receives the two initializer components. Within a canvas
 * the order of creation is the drawing order, so covers come before what must be seen on top of
 * them.
 */
#include "content/ui/SystemCanvasPrefabs.h"

#include <string>

#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/overlay/FadeOverlayPanel.h"
#include "startup/overlay/OverlayPreInitializer.h"
#include "startup/overlay/SystemMessageBehavior.h"
#include "startup/overlay/SystemMessagePreInitializer.h"

namespace Kestova {

using namespace Platform;
using namespace Widgets;

namespace {

// A stretched, empty label: the behaviours it serves write its text.
Text* FullLabel(const std::string& name, RectTransform* parent, int fontSize)
{
    return AddText(Stretched(name, parent), "", fontSize);
}

RectTransform* RootCanvas(const std::string& name, GameObject& startup, int sortingOrder)
{
    RectTransform* rt = Element(name, &startup.transform());
    AddScaledCanvas(rt->gameObject(), sortingOrder);
    return rt;
}

void BuildSystemMessages(GameObject& startup)
{
    RectTransform* canvas = RootCanvas("SystemMessages", startup, SYSTEM_MESSAGE_SORTING_ORDER);
    // The behaviour is added before its parts exist and its pointers are filled in at the end of
    // the function, so it must not use them before then.
    auto* messages = canvas->gameObject().AddComponent<SystemMessageBehavior>();

    // Toast: a rounded bar in the lower third; the text takes the tap that dismisses it.
    RectTransform* toast = Box("MessagePanel", canvas, {0.5f, 0.0f}, {0.0f, 520.0f}, {900.0f, 160.0f});
    auto* toastImage = toast->gameObject().AddComponent<Image>();
    toastImage->SetSprite("system_toast_background", 900.0f, 160.0f);
    toastImage->SetType(Image::Type::Sliced);
    toastImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.8f});
    // The bar itself lets touches through. The label is stretched over the whole bar, so the area
    // that takes the tap is still the full 900 by 160.
    toastImage->SetRaycastTarget(false);
    Text* messageText = FullLabel("MessageText", toast, 44);
    messageText->SetRaycastTarget(true);

    // Busy panel: a full-screen dim that blocks input, a spinner and a status line.
    RectTransform* busy = Stretched("LoadingPanel", canvas);
    // The dim keeps the image's default raycast setting, which its blocking role depends on, while
    // the spinner switches its own off. Nothing is deactivated here: toast and busy panel are both
    // left active for the behaviour to hide.
    auto* dim = busy->gameObject().AddComponent<Image>();
    dim->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    RectTransform* spinner = Box("LoadingIcon", busy, Centre, {0.0f, 60.0f}, {160.0f, 160.0f});
    auto* spinnerImage = spinner->gameObject().AddComponent<Image>();
    spinnerImage->SetSprite("system_spinner", 160.0f, 160.0f);
    spinnerImage->SetRaycastTarget(false);
    RectTransform* statusRect = Box("LoadingStatus", busy, Centre, {0.0f, -100.0f}, {900.0f, 100.0f});
    Text* status = FullLabel("Text", statusRect, 40);
    status->SetText("Loading..");

    messages->messagePanelRectTransform = toast;
    messages->messageText = messageText;
    messages->loadingPanelObject = &busy->gameObject();
    messages->loadingStatusText = status;
    // The spinner is passed as a transform rather than as an object, which gives the behaviour
    // something to rotate; showing and hiding go through the whole loading panel.
    messages->loadingIconRectTransform = spinner;
}

void BuildOverlayPanel(GameObject& startup)
{
    RectTransform* canvas = RootCanvas("Overlay", startup, OVERLAY_SORTING_ORDER);
    canvas->Stretch();
    auto* panel = canvas->gameObject().AddComponent<FadeOverlayPanel>();
    panel->showEasingType = Ease::OutQuad;
    panel->hideEasingType = Ease::InQuad;

    // The cover is opaque black, so the spinner has to be created after it; in the reverse order
    // it would be hidden behind the cover.
    RectTransform* cover = Stretched("Cover", canvas);
    cover->gameObject().AddComponent<Image>()->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f}); // blocks input while up

    RectTransform* spinner = Box("LoadingIcon", canvas, {1.0f, 0.0f}, {-120.0f, 120.0f}, {120.0f, 120.0f});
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
    // The initializers come last, when both canvases are complete under the startup object, so
    // they can find them even if they begin work as soon as they are added.
    startup.AddComponent<SystemMessagePreInitializer>();
    startup.AddComponent<OverlayPreInitializer>();
}

} // namespace Kestova
