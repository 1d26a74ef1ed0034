#pragma once
// The cloud backend's share of the content: its settings file and its adapter on the SDK root.
#include <string>

namespace Platform {
class GameObject;
}

namespace Kestova {

constexpr const char* CLOUD_SAVE_SETTINGS_FILE = "data/CloudSave.json";

struct CloudSaveSettings {
    std::string baseUrl;                 // empty: no backend, saves stay local
    double requestTimeoutSeconds = 10.0; // s, per request
};

// Reads <contentDir>/data/CloudSave.json; throws Platform::ContentError on a bad file.
CloudSaveSettings LoadCloudSaveSettings(const std::string& contentDir);
// The web adapter among the SDK behaviours, where the save controller discovers it.
void AddCloudSaveAdapter(Platform::GameObject& sdkRoot, const CloudSaveSettings& settings);

} // namespace Kestova
