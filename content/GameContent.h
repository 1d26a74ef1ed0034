#pragma once
// Everything authored: the content files loaded once at start, and the build's scene list.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "content/CloudSaveContent.h"
#include "content/EconomyContent.h"
#include "startup/network/NetworkSettings.h"

namespace Kestova {

class ProjectInitSettings;

class GameContent {
public:
    static constexpr const char* SCENE_LOADING = "Loading";
    static constexpr const char* SCENE_GAME = "Game";

    // Throws Platform::ContentError (file, field, what) on a bad content file.
    static std::unique_ptr<GameContent> Load(const std::string& contentDir);
    // The directory the build was made from; the command line may point elsewhere.
    static std::string DefaultDirectory();

    std::vector<Platform::SceneDefinition> BuildList() const;

    std::string directory;
    std::shared_ptr<ProjectInitSettings> initSettings;
    NetworkSettings network;  // content/data/NetworkSettings.json
    CloudSaveSettings cloud;  // content/data/CloudSave.json
    UpgradeCatalogue upgrades; // content/data/Upgrades.json
};

} // namespace Kestova
