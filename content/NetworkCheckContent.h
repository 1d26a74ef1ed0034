#pragma once
// The network check's share of the content: its settings file, its module type and its loading
// step on the start-up object.
#include <string>

#include "startup/network/NetworkSettings.h"

namespace Platform {
class GameObject;
}

namespace Kestova {

class ModuleFactory;

constexpr const char* NETWORK_SETTINGS_FILE = "data/NetworkSettings.json";

// Reads <contentDir>/data/NetworkSettings.json; throws Platform::ContentError on a bad file.
NetworkSettings LoadNetworkSettings(const std::string& contentDir);
// "NetworkCheckInitModule", whose popup template carries these settings.
void RegisterNetworkCheckModule(ModuleFactory& factory, const NetworkSettings& settings);
// The connection check among the loading steps of the start-up object.
void AddNetworkLoadingStep(Platform::GameObject& startupObject, const NetworkSettings& settings);

} // namespace Kestova
