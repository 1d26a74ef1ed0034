#pragma once
// The connection check of the loading sequence: blocks the start behind "Connection error" and
// the retry button until a probe of the reachability probe URL succeeds. While
// NetworkCheck::IsOffline() the step stays in place and passes at once, without a request.
#include "platform/core/Behaviour.h"
#include "startup/ILoadingStep.h"
#include "startup/network/NetworkSettings.h"

namespace Kestova {

class NetworkLoadingStep : public Platform::Behaviour, public ILoadingStep {
public:
    // Settings, wired by the scene builder from the authored content.
    NetworkSettings settings;

    const std::string& CHECK_URL() const { return settings.probeUrl; }

    std::string LoadingMessage() const override { return "Checking connection.."; }
    std::string ErrorMessage() const override { return "Connection error"; }
    Platform::Routine Execute(Initializer& initializer, std::function<void(bool)> onCompleted) override;
};

} // namespace Kestova
