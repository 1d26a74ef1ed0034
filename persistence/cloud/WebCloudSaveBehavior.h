#pragma once
#include <memory>
#include <string>

#include "persistence/cloud/CloudSaveBehavior.h"

namespace Kestova {

class WebCloudSaveHandler;

// The adapter for the HTTP backend of docs/cloud-protocol.md: User::GetId() is the bearer secret,
// its SHA-256 the path.
class WebCloudSaveBehavior : public CloudSaveBehavior {
public:
    // Placeholder host: the .invalid domain never resolves. Empty turns the cloud off without a
    // request, which is what the authored content does until there is a real endpoint.
    std::string baseUrl = "https://kestova-saves.invalid/v1";
    double requestTimeoutSeconds = 10.0; // s, per request; keep it under the 15 s start limit

    // Made on the first call for the user id of that moment, then the same handler every time.
    // nullptr when baseUrl is empty, and with an engine-log error when it is not an http(s) address.
    std::shared_ptr<ICloudSaveHandler> GetConfiguredHandler() override;

private:
    std::shared_ptr<WebCloudSaveHandler> handler;
};

} // namespace Kestova
