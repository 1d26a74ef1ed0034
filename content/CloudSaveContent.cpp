/*
 * Loads and checks the cloud save settings, then copies them onto a web adapter component added to
 * the SDK root. An absent setting keeps the default from CloudSaveSettings, and an empty base URL
 * skips the URL check because it means no backend.
 */
#include "content/CloudSaveContent.h"

#include "persistence/cloud/WebCloudSaveBehavior.h"
#include "persistence/cloud/WebCloudSaveHandler.h"
#include "content/ContentReaders.h"
#include "platform/core/GameObject.h"

namespace Kestova {

using namespace Platform;

CloudSaveSettings LoadCloudSaveSettings(const std::string& contentDir)
{
    const ContentTable table = ReadContentTable(contentDir, CLOUD_SAVE_SETTINGS_FILE);
    const nlohmann::json& root = table.root;
    const ContentPath& at = table.at;
    CloudSaveSettings settings;
    settings.baseUrl = ReadString(root, "baseUrl", settings.baseUrl, at);
    settings.requestTimeoutSeconds = ReadFloat(root, "requestTimeoutSeconds", static_cast<float>(settings.requestTimeoutSeconds), at);
    if (!settings.baseUrl.empty() && !WebCloudSaveHandler::NormalizeBaseUrl(settings.baseUrl))
        at.Field("baseUrl").Fail("expected empty or an http:// or https:// URL without query, fragment or user name");
    // Written as a negated test so that NaN fails as well. Both limits are excluded: 14.5 passes,
    // 0 and 15 do not.
    if (!(settings.requestTimeoutSeconds > 0.0 && settings.requestTimeoutSeconds < 15.0))
        at.Field("requestTimeoutSeconds").Fail("expected more than 0 and less than the 15 s start limit");
    return settings;
}

void AddCloudSaveAdapter(GameObject& sdkRoot, const CloudSaveSettings& settings)
{
    auto* adapter = sdkRoot.AddComponent<WebCloudSaveBehavior>();
    adapter->baseUrl = settings.baseUrl;
    adapter->requestTimeoutSeconds = settings.requestTimeoutSeconds;
}

} // namespace Kestova
