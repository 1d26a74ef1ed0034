#pragma once
// The persistent popup that watches the connection. Every few seconds of real time it asks the
// device whether any network is there; only when there is none does it probe, and when that
// probe fails too it freezes the game (time scale 0) behind its canvas until a retry succeeds.
// A device that reports a network whose internet is down is therefore never blocked here.
// While NetworkCheck::IsOffline() it never probes and never shows.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "startup/network/NetworkSettings.h"

namespace Platform {
class Button;
class Canvas;
} // namespace Platform

namespace Kestova {

class NetworkConnection;

class NetworkCheckPopup : public Platform::Behaviour {
public:
    NetworkCheckPopup();
    ~NetworkCheckPopup() override;

    // Settings, wired by the prefab builder.
    Platform::Ref<Platform::Button> retryButton;
    Platform::Ref<Platform::GameObject> textObject;    // the missing-connection message
    Platform::Ref<Platform::GameObject> loadingObject; // the busy indicator
    NetworkSettings settings;

    // Hides the popup, wires the retry button and starts watching. Calling it again restarts
    // the watch.
    void Init();
    // The retry button's handler; ignored while a retry probe is running.
    void OnRetryButton();

    bool IsVisible() const;
    bool IsLoading() const { return isLoading; }
    bool IsFreezing() const { return freezing; }

    void OnDestroy() override;

private:
    Platform::Routine Watch();
    Platform::Routine Retry();
    void ShowBusy(bool busy);

    Platform::Ref<Platform::Canvas> canvas;
    Platform::RoutineHandle checkCoroutine;
    std::unique_ptr<NetworkConnection> networkConnection;
    bool isLoading = false;
    bool freezing = false;           // the watch has set the time scale to 0
    float rememberedTimeScale = 1.0f;
};

} // namespace Kestova
