#include "startup/network/NetworkCheckPopup.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "startup/LogManager.h"
#include "startup/network/NetworkCheck.h"
#include "startup/network/NetworkConnection.h"

namespace Kestova {

using namespace Platform;

NetworkCheckPopup::NetworkCheckPopup() = default;
NetworkCheckPopup::~NetworkCheckPopup() = default;

void NetworkCheckPopup::Init()
{
    Canvas* own = gameObject().GetComponent<Canvas>();
    if (!own)
        own = gameObject().GetComponentInChildren<Canvas>(true);
    canvas = own;
    if (own)
        own->SetEnabled(false);
    else
        Debug::LogError("[NetworkCheckPopup]: No canvas found — the popup cannot be shown.");
    // A popup parented to the persistent start-up object already shares its lifetime.
    if (!gameObject().ParentObject())
        if (Engine* engine = Engine::Current())
            engine->Scenes().DontDestroyOnLoad(&gameObject());

    ShowBusy(false);

    if (own)
        if (CanvasScaler* scaler = own->gameObject().GetComponent<CanvasScaler>()) {
            const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 0.0f;
            // Wider than 9:16 keeps the height, narrower keeps the width.
            scaler->SetMatchWidthOrHeight(aspect > 0.5625f ? 1.0f : 0.0f);
        }

    if (Button* retry = retryButton.Get()) {
        retry->onClick.Remove(this, &NetworkCheckPopup::OnRetryButton);
        retry->onClick.Add(this, &NetworkCheckPopup::OnRetryButton);
    }
    networkConnection = std::make_unique<NetworkConnection>(settings);
    if (checkCoroutine)
        StopRoutine(checkCoroutine);
    // The stopped watch can no longer thaw the game it froze behind the now hidden popup.
    if (freezing) {
        Time::SetTimeScale(rememberedTimeScale);
        freezing = false;
    }
    checkCoroutine = StartRoutine(Watch());
}

bool NetworkCheckPopup::IsVisible() const
{
    const Canvas* c = canvas.Get();
    return c && c->enabled();
}

void NetworkCheckPopup::ShowBusy(bool busy)
{
    if (GameObject* text = textObject.Get())
        text->SetActive(!busy);
    if (GameObject* loading = loadingObject.Get())
        loading->SetActive(busy);
}

Routine NetworkCheckPopup::Watch()
{
    // Named once, outside the loop: see the note on temporaries in co_await expressions.
    auto connected = std::make_shared<bool>(false);
    const std::function<void(bool)> onChecked = [connected](bool ok) { *connected = ok; };
    const std::function<bool()> visible = [this] { return IsVisible(); };
    while (true) {
        co_await WaitForSecondsRealtime(settings.watchInterval);
        if (NetworkCheck::IsOffline())
            continue;
        if (Reachability::Get() != NetworkReachability::NotReachable)
            continue;
        *connected = false;
        co_await networkConnection->CheckConnection(onChecked);
        if (*connected)
            continue;

        LogManager::LogWarning("[NetworkCheckPopup]: No connection — the game is paused until it is back.", LogCategory::Systems);
        rememberedTimeScale = Time::timeScale();
        Time::SetTimeScale(0.0f);
        freezing = true;
        if (Canvas* c = canvas.Get())
            c->SetEnabled(true);
        co_await WaitWhile(visible);
        Time::SetTimeScale(rememberedTimeScale);
        freezing = false;
    }
}

void NetworkCheckPopup::OnRetryButton()
{
    if (isLoading)
        return;
    StartRoutine(Retry());
}

Routine NetworkCheckPopup::Retry()
{
    isLoading = true;
    ShowBusy(true);
    // Named at the top of the routine, outside any block and any co_await expression: this
    // compiler generation destroys such temporaries and block locals too early.
    auto result = std::make_shared<bool>(true); // offline: never probe, just let the game go on
    const std::function<void(bool)> onChecked = [result](bool ok) { *result = ok; };
    if (!NetworkCheck::IsOffline() && networkConnection)
        co_await networkConnection->CheckConnection(onChecked);
    const bool connected = *result;
    if (connected)
        if (Canvas* c = canvas.Get())
            c->SetEnabled(false);
    // Back to the message in both cases, so the next time the popup shows it is not busy.
    ShowBusy(false);
    isLoading = false;
}

void NetworkCheckPopup::OnDestroy()
{
    // Never leave the game frozen behind a popup that is gone.
    if (freezing) {
        Time::SetTimeScale(rememberedTimeScale);
        freezing = false;
    }
}

} // namespace Kestova
