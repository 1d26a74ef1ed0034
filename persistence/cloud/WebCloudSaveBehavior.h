#pragma once
#include <memory>
#include <string>

#include "persistence/cloud/CloudSaveBehavior.h"

namespace Kestova {

class WebCloudSaveHandler;

// The adapter for the HTTP backend of docs/cloud-protocol.md, addressed by User::GetId().
class WebCloudSaveBehavior : public CloudSaveBehavior {
public:
    // Placeholder host: the .invalid domain never resolves, so an unconfigured build fails its
    // requests at once and plays on local files.
    std::string baseUrl = "https://kestova-saves.invalid/v1";
    double requestTimeoutSeconds = 10.0; // s, per request; keep it under the 15 s start limit

    // Made on the first call for the user id of that moment, then the same handler every time.
    // nullptr, with an engine-log error, when baseUrl is not an http(s) address.
    std::shared_ptr<ICloudSaveHandler> GetConfiguredHandler() override;

private:
    std::shared_ptr<WebCloudSaveHandler> handler;
};

} // namespace Kestova
