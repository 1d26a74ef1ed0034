/*
 * Builds the HTTP save handler from the configured address and timeout, once, and hands out that
 * same handler afterwards.
 */
#include "persistence/cloud/WebCloudSaveBehavior.h"

#include "persistence/User.h"
#include "persistence/cloud/WebCloudSaveHandler.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {

std::shared_ptr<ICloudSaveHandler> WebCloudSaveBehavior::GetConfiguredHandler()
{
    // Later changes to baseUrl, the timeout or the user id do not reach a handler that already
    // exists. A call that returned nullptr stores nothing, so the next one checks the settings
    // again.
    if (handler)
        return handler;
    if (baseUrl.empty()) {
        LogManager::Log("[Web Cloud Save]: No base URL set; saves stay local.", LogCategory::Services);
        return nullptr;
    }
    // Only the check matters here; the handler's constructor normalises the address again for its
    // own use.
    if (!WebCloudSaveHandler::NormalizeBaseUrl(baseUrl)) {
        // The URL itself stays out of the log: it may carry a key.
        Platform::Debug::LogError("[Web Cloud Save]: baseUrl is not an http:// or https:// address; cloud saves are off.");
        return nullptr;
    }
    WebCloudSaveSettings settings;
    settings.baseUrl = baseUrl;
    settings.requestTimeoutSeconds = requestTimeoutSeconds;
    handler = std::make_shared<WebCloudSaveHandler>(std::move(settings), User::GetId());
    return handler;
}

} // namespace Kestova
