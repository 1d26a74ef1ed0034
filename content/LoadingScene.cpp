#include "content/LoadingScene.h"

#include <memory>

#include "content/GameContent.h"
#include "content/NetworkCheckContent.h"
#include "content/ui/SystemCanvasPrefabs.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/ATTTaskBehavior.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LoadingGraphicsBehavior.h"
#include "startup/SDKInitializer.h"
#include "startup/UMPTaskBehavior.h"

namespace Kestova {

using namespace Platform;
using namespace Widgets;

namespace {

// The loading screen under the loading object; it goes when the loading object destroys itself.
LoadingGraphicsBehavior* BuildLoadingScreen(GameObject& loadingObject)
{
    RectTransform* canvasRect = Element("LoadingCanvas", &loadingObject.transform());
    GameObject& canvasObject = canvasRect->gameObject();
    CanvasScaler* scaler = AddScaledCanvas(canvasObject, 1000); // above everything the game scene brings
    auto* group = canvasObject.AddComponent<CanvasGroup>();
    auto* graphics = canvasObject.AddComponent<LoadingGraphicsBehavior>();

    // The picture's own size gives the ratio its fitter keeps.
    auto* background = Stretched("Background", canvasRect)->gameObject().AddComponent<Image>();
    background->SetSprite("loading_background", 1080.0f, 1920.0f);
    background->SetPreserveAspect(true);

    Label("Title", canvasRect, "KESTOVA", 120, Centre, {0.0f, 420.0f}, {900.0f, 200.0f});

    RectTransform* barRect = Box("LoadingBar", canvasRect, {0.5f, 0.0f}, {0.0f, 320.0f}, {760.0f, 48.0f});
    AddImage(barRect, "loading_bar_frame", true);
    auto* fill = Stretched("Fill", barRect)->gameObject().AddComponent<Image>();
    fill->SetSprite("loading_bar_fill", 760.0f, 48.0f);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Left));
    fill->SetFillAmount(0.0f);
    Text* percentage = Label("Percentage", barRect, "0%", 36, Centre, {0.0f, 0.0f}, {200.0f, 48.0f});

    Text* message = Label("Message", canvasRect, "Loading..", 44, {0.5f, 0.0f}, {0.0f, 400.0f}, {900.0f, 80.0f});

    Button* retry = MakeButton("RetryButton", canvasRect, "button_retry", {0.5f, 0.0f}, {0.0f, 260.0f}, {420.0f, 140.0f},
                               "Retry", 48);
    retry->gameObject().SetActive(false);

    GameObject* camera = GameObject::Create("LoadingCamera", &loadingObject);

    graphics->canvasScaler = scaler;
    graphics->canvasGroup = group;
    graphics->backgroundImage = background;
    graphics->loadingImage = fill;
    graphics->loadingMessageText = message;
    graphics->loadingPercentageText = percentage;
    graphics->loadingbarObject = &barRect->gameObject();
    graphics->retryButton = retry;
    graphics->loadingCamera = camera;
    return graphics;
}

} // namespace

void BuildLoadingScene(Scene&, const GameContent& content)
{
    // Touches on the loading screen's and the system canvases' buttons (the retries) need a
    // dispatcher from the first frame; it goes with this scene and the game scene brings its own.
    GameObject* eventSystem = GameObject::Create("EventSystem");
    eventSystem->AddComponent<EventSystem>();

    // The SDK root lives under the start-up object: it stays for the whole process, and the save
    // controller, attached there, discovers the cloud adapter among its descendants.
    GameObject* startup = GameObject::Create("Initializer");
    auto* initializer = startup->AddComponent<Initializer>();
    GameObject* sdkRoot = GameObject::Create("SDK", startup);
    auto* sdk = sdkRoot->AddComponent<SDKInitializer>();
    sdkRoot->AddComponent<UMPTaskBehavior>();
    sdkRoot->AddComponent<ATTTaskBehavior>();
    AddCloudSaveAdapter(*sdkRoot, content.cloud);
    // No ad network is linked into this build: the placeholder stands in, so the result pages'
    // double and interstitial calls behave as on a device. A provider set before the start-up
    // (a test's own, a network adapter) is kept.
    if (!Advertising::Provider())
        Advertising::SetProvider(std::make_shared<TestAdvertisingProvider>());

    initializer->initSettings = content.initSettings;
    initializer->sdkInitializer = sdk;
    initializer->eventSystem = eventSystem;
    BuildSystemCanvases(*startup);
    AddNetworkLoadingStep(*startup, content.network);

    // The loading object's creation starts the sequence; everything above exists by then.
    GameObject* loading = GameObject::Create("Loading");
    auto* gameLoading = loading->AddComponent<GameLoading>();
    gameLoading->initializer = initializer;
    BuildLoadingScreen(*loading);
}

} // namespace Kestova
