#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "startup/IConsentProvider.h"
#include "startup/ISDKTaskBehavior.h"

namespace Kestova {

// The advertising consent form. The consent SDK is not part of this build, so the task is
// skipped with a message.
class UMPTaskBehavior : public Platform::Behaviour, public ISDKTaskBehavior, public IConsentProvider {
public:
    bool isUMPEnabled = true;
    bool umpTagForUnderAgeOfConsent = false;
    bool umpDebugMode = false;
    int umpDebugGeography = 0;
    std::vector<std::string> testDevices;

    std::shared_ptr<LoadingTask> Task() const override { return task; }
    void Init(SDKInitializer& initializer) override;
    bool IsConsentGiven() const { return false; }

private:
    std::shared_ptr<LoadingTask> task;
};

} // namespace Kestova
