/*
 * Packages the network-check popup as a prefab whose build function turns a root object into a
 * canvas holding a backdrop, a panel and the retry button. The popup component is added last and
 * is handed the parts it switches between, the button and the settings.
 */
#include "content/ui/NetworkCheckPopupPrefab.h"

#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "startup/network/NetworkCheckPopup.h"

namespace Kestova {

using namespace Platform;
using namespace Widgets;

namespace {

void Build(GameObject& root, const NetworkSettings& settings)
{
    AddScaledCanvas(root, NETWORK_CHECK_POPUP_SORTING_ORDER);
    RectTransform* canvasRect = &RectTransform::GetOrAdd(root);

    // The backdrop is a raycast target so that nothing under the popup can be pressed.
    AddImage(Stretched("Backdrop", canvasRect), "", true)->SetColor(Color{0.0f, 0.0f, 0.0f, 0.75f});

    RectTransform* panel = Box("Panel", canvasRect, Centre, {0.0f, 0.0f}, {900.0f, 760.0f});
    AddImage(panel, "popup_panel", true)->SetType(Image::Type::Sliced);

    RectTransform* message = Box("Message", panel, Centre, {0.0f, 120.0f}, {800.0f, 400.0f});
    Label("Title", message, "No connection", 64, Centre, {0.0f, 90.0f}, {800.0f, 120.0f});
    Label("Body", message, "Please check your internet connection and try again.", 40, Centre, {0.0f, -60.0f}, {760.0f, 180.0f});

    // The spinner has the same centre as the message, 120 above the panel's middle, and starts
    // inactive so that only the text shows at first. Showing one means hiding the other, or they
    // overlap.
    RectTransform* busy = Box("Busy", panel, Centre, {0.0f, 120.0f}, {160.0f, 160.0f});
    AddImage(busy, "loading_spinner", true);
    busy->gameObject().SetActive(false);

    Button* retry = MakeButton("RetryButton", panel, "button_retry", Centre, {0.0f, -240.0f}, {420.0f, 140.0f}, "Retry", 48);

    auto* popup = root.AddComponent<NetworkCheckPopup>();
    popup->retryButton = retry;
    popup->textObject = &message->gameObject();
    popup->loadingObject = &busy->gameObject();
    popup->settings = settings;
}

} // namespace

Prefab NetworkCheckPopupPrefab(const NetworkSettings& settings)
{
    // The lambda copies the settings, so the prefab stays usable after the caller's object is
    // gone; a captured reference could dangle.
    return Prefab{"NetworkCheckPopup", [settings](GameObject& root) { Build(root, settings); }};
}

} // namespace Kestova
