#pragma once
#include <memory>

#include "startup/SDKBehavior.h"

namespace Kestova {

class ICloudSaveHandler;

// An SDK adapter that supplies the cloud backend. The save controller looks for one on its own
// object and the objects below it and installs the handler it returns.
class CloudSaveBehavior : public SDKBehavior {
public:
    // The handler to install, or nullptr when the adapter is not usable (its reason logged).
    virtual std::shared_ptr<ICloudSaveHandler> GetConfiguredHandler() = 0;
    // Saves need no consent of their own.
    void OnUserConsentReceived() override {}
};

} // namespace Kestova
