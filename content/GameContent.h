#pragma once
// Everything authored: the content files loaded once at start, and the build's scene list.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneManager.h"
#include "content/CloudSaveContent.h"
#include "content/CourseFile.h"
#include "content/EconomyContent.h"
#include "content/GameDataContent.h"
#include "content/VehicleContent.h"
#include "content/ui/SettingsPagePrefab.h"
#include "startup/network/NetworkSettings.h"

namespace Kestova {

class BoosterDatabase;
class CarVehicleData;
struct PreRunModifierDatabase;
class PrefabRegistry;
class ProjectInitSettings;

class GameContent {
public:
    static constexpr const char* SCENE_LOADING = "Loading";
    static constexpr const char* SCENE_GAME = "Game";

    // Throws Platform::ContentError (file, field, what) on a bad content file.
    static std::unique_ptr<GameContent> Load(const std::string& contentDir);
    // The directory the build was made from; the command line may point elsewhere.
    static std::string DefaultDirectory();

    // "Loading", "Game", then every level's scene in the order of the levels database.
    std::vector<Platform::SceneDefinition> BuildList() const;
    // The course of a level scene, or nullptr.
    std::shared_ptr<const CourseFile> FindCourse(const std::string& sceneName) const;

    std::string directory;
    std::shared_ptr<ProjectInitSettings> initSettings;
    NetworkSettings network;  // content/data/NetworkSettings.json
    CloudSaveSettings cloud;  // content/data/CloudSave.json
    LinkSettings links;       // content/data/Links.json
    std::shared_ptr<PrefabRegistry> prefabs; // content/prefabs
    SurfaceContent surfaces;  // content/data/Surfaces.json
    std::shared_ptr<CarVehicleData> car; // content/data/Car.json
    std::shared_ptr<GroundFeedbackContent> groundFeedback; // the player's dust, rolling sound, tracks (Surfaces.json)
    VehicleTable vehicles;    // content/data/Sled.json, Airplane.json, SimplePlane.json, Wheel.json
    std::shared_ptr<BoosterDatabase> boosters; // content/data/Boosters.json
    UpgradeCatalogue upgrades; // content/data/Upgrades.json
    LevelSetupTable setups;    // content/data/LevelSetups.json
    CharacterTable characters; // content/data/Characters.json
    LevelsContent levels;      // content/data/Levels.json
    std::shared_ptr<GameData> gameData; // the file the "Game Settings" module names
    std::shared_ptr<PreRunModifierDatabase> modifiers; // the file the "PreRunModifiers" module names
    std::vector<std::pair<std::string, std::shared_ptr<const CourseFile>>> courses; // content/levels/<scene>.json, level order
};

} // namespace Kestova
