/*
 * Reads and checks the probe URL once, then hands the same settings to both users: the popup
 * template made by the module factory and the loading step on the start-up object.
 */
#include "content/NetworkCheckContent.h"

#include "content/ui/NetworkCheckPopupPrefab.h"
#include "content/ContentReaders.h"
#include "platform/core/GameObject.h"
#include "startup/ModuleFactory.h"
#include "startup/network/NetworkCheckInitModule.h"
#include "startup/network/NetworkLoadingStep.h"

namespace Kestova {

using namespace Platform;

namespace {

// A scheme the request facility accepts, followed by at least a host.
bool IsHttpUrl(const std::string& url)
{
    for (const std::string scheme : {"http://", "https://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size())
            return true;
    return false;
}

} // namespace

NetworkSettings LoadNetworkSettings(const std::string& contentDir)
{
    const ContentTable table = ReadContentTable(contentDir, NETWORK_SETTINGS_FILE);
    const nlohmann::json& root = table.root;
    const ContentPath& at = table.at;
    NetworkSettings settings;
    // A missing key keeps the built-in URL, which then passes through the same check.
    settings.probeUrl = ReadString(root, "probeUrl", settings.probeUrl, at);
    if (!IsHttpUrl(settings.probeUrl))
        at.Field("probeUrl").Fail("expected an http:// or https:// URL, got \"" + settings.probeUrl + "\"");
    return settings;
}

void RegisterNetworkCheckModule(ModuleFactory& factory, const NetworkSettings& settings)
{
    // The settings are captured by copy, so the factory can create modules after the caller's
    // object is gone.
    factory.Register("NetworkCheckInitModule", [settings](const nlohmann::json&, const ContentPath&) {
        auto module = std::make_shared<NetworkCheckInitModule>();
        module->popupPrefab = NetworkCheckPopupPrefab(settings);
        return module;
    });
}

void AddNetworkLoadingStep(GameObject& startupObject, const NetworkSettings& settings)
{
    startupObject.AddComponent<NetworkLoadingStep>()->settings = settings;
}

} // namespace Kestova
