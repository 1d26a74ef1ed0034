#include "content/GameContent.h"

#include "content/GameScene.h"
#include "content/LevelSceneBuilder.h"
#include "content/LoadingScene.h"
#include "content/NetworkCheckContent.h"
#include "content/prefabs/GamePrefabs.h"
#include "content/prefabs/PrefabRegistry.h"
#include "economy/EconomyRegistration.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsDatabase.h"
#include "persistence/PersistenceModules.h"
#include "startup/ModuleFactory.h"

#ifndef KESTOVA_CONTENT_DIR
#define KESTOVA_CONTENT_DIR "content"
#endif

namespace Kestova {

std::string GameContent::DefaultDirectory() { return KESTOVA_CONTENT_DIR; }

std::unique_ptr<GameContent> GameContent::Load(const std::string& contentDir)
{
    auto content = std::make_unique<GameContent>();
    content->directory = contentDir;

    // Templates first: every data file below may name one. The models come before the data
    // that names them, the car before the player template that drives it.
    content->prefabs = std::make_shared<PrefabRegistry>();
    RegisterModelPrefabs(*content->prefabs);
    content->surfaces = LoadSurfaces(contentDir);
    content->car = LoadCarVehicleData(contentDir, CAR_FILE, *content->prefabs, content->surfaces);
    content->groundFeedback = std::make_shared<GroundFeedbackContent>(LoadGroundFeedback(contentDir, *content->prefabs));
    RegisterGamePrefabs(*content->prefabs, content->car, content->groundFeedback);
    const PrefabResolver resolver = content->prefabs->Resolver();

    ModuleFactory modules;
    RegisterStartupModules(modules);
    RegisterPersistenceModules(modules);
    RegisterEconomyTypes();
    RegisterEconomyModules(modules, contentDir, resolver);
    content->upgrades = LoadUpgradeCatalogue(contentDir, resolver);
    content->setups = LoadLevelSetups(contentDir, *content->prefabs);
    content->characters = LoadCharacters(contentDir, *content->prefabs, content->upgrades);
    content->levels = LoadLevels(contentDir, content->characters, content->setups);
    for (const auto& level : content->levels.database->levels) {
        const std::string& scene = level->scene.Name();
        if (scene == SCENE_LOADING || scene == SCENE_GAME || content->FindCourse(scene))
            continue; // levels may share a scene; the two fixed scenes are not courses
        content->courses.emplace_back(scene, LoadCourseFile(contentDir, level->scene.Path(), *content->prefabs, content->surfaces.terrainLayers));
    }
    RegisterGameModules(modules, contentDir, content->setups, &content->gameData);
    content->network = LoadNetworkSettings(contentDir);
    content->cloud = LoadCloudSaveSettings(contentDir);
    RegisterNetworkCheckModule(modules, content->network);
    content->initSettings = modules.Load(contentDir + "/data/ProjectInitSettings.json", "content/data/ProjectInitSettings.json");
    return content;
}

std::shared_ptr<const CourseFile> GameContent::FindCourse(const std::string& sceneName) const
{
    for (const auto& [name, course] : courses)
        if (name == sceneName)
            return course;
    return nullptr;
}

std::vector<Platform::SceneDefinition> GameContent::BuildList() const
{
    std::vector<Platform::SceneDefinition> list{
        {SCENE_LOADING, [this](Platform::Scene& scene) { BuildLoadingScene(scene, *this); }},
        {SCENE_GAME, [this](Platform::Scene& scene) { BuildGameScene(scene, *this); }},
    };
    for (const auto& [name, course] : courses)
        list.push_back({name, [course = course, surfaces = surfaces.database](Platform::Scene& scene) {
                            BuildLevelScene(scene, *course);
                            AddTerrainTrackLook(surfaces);
                        }});
    return list;
}

} // namespace Kestova
