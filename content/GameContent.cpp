/*
 * Loads the authored files in dependency order into one GameContent object and derives the build's
 * scenes from it. Load fills the prefab registry as it goes, so templates and vehicle data exist
 * before the data that names them. Module factories are registered along the way, and the module
 * list is read near the end, when some of them write back into the same object. FindCourse and
 * BuildList then work on the loaded courses.
 */
#include "content/GameContent.h"

#include "content/BoosterContent.h"
#include "content/ContentReaders.h"
#include "content/GameDataContent.h"
#include "content/GameScene.h"
#include "content/LevelSceneBuilder.h"
#include "content/LoadingScene.h"
#include "content/NetworkCheckContent.h"
#include "content/PreRunModifierContent.h"
#include "content/prefabs/GamePrefabs.h"
#include "content/prefabs/PrefabRegistry.h"
#include "content/ui/DevPanelPrefab.h"
#include "economy/EconomyRegistration.h"
#include "game/player/AirplaneVehicleData.h"
#include "game/player/CarVehicleData.h"
#include "game/player/CharacterVehicleData.h"
#include "game/player/PlaneVehicleData.h"
#include "game/player/WheelVehicleData.h"
#include "game/world/WorldRegistration.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsDatabase.h"
#include "persistence/PersistenceModules.h"
#include "startup/ModuleFactory.h"

#ifndef KESTOVA_CONTENT_DIR
// Used when the build defines no directory; being relative, it depends on the working directory.
#define KESTOVA_CONTENT_DIR "content"
#endif

namespace Kestova {

std::string GameContent::DefaultDirectory() { return KESTOVA_CONTENT_DIR; }

// An exception from a reader destroys the half-filled object with its unique_ptr, so the caller
// gets a complete content or none.
std::unique_ptr<GameContent> GameContent::Load(const std::string& contentDir)
{
    auto content = std::make_unique<GameContent>();
    content->directory = contentDir;

    // Templates first: every data file below may name one. The models come before the data
    // that names them, the car before the player template that drives it.
    content->prefabs = std::make_shared<PrefabRegistry>();
    RegisterModelPrefabs(*content->prefabs);
    // Needed by the car just below, and by the courses for their terrain layers.
    content->surfaces = LoadSurfaces(contentDir);
    content->car = LoadCarVehicleData(contentDir, CAR_FILE, *content->prefabs, content->surfaces);
    content->groundFeedback = std::make_shared<GroundFeedbackContent>(LoadGroundFeedback(contentDir, *content->prefabs));
    // The car and the ground feedback are arguments here; called any earlier, this would pass null
    // pointers.
    RegisterGamePrefabs(*content->prefabs, content->car, content->groundFeedback);
    content->vehicles = LoadVehicles(contentDir, *content->prefabs);
    RegisterVehiclePrefabs(*content->prefabs, content->vehicles);
    // The boosters before the courses, which place their cubes.
    RegisterBoosterModelPrefabs(*content->prefabs);
    // Takes the vehicle pointers as they are now, so it must follow the loading of the car and the
    // other vehicles. The database and the booster module get the same table.
    const BoosterVehicleTable swapVehicles = {{"Car", content->car},
                                              {"Sled", content->vehicles.sled},
                                              {"Airplane", content->vehicles.airplane},
                                              {"SimplePlane", content->vehicles.plane},
                                              {"Wheel", content->vehicles.wheel}};
    content->boosters = LoadBoosterDatabase(contentDir, BOOSTERS_FILE, *content->prefabs, swapVehicles);
    RegisterBoosterPrefabs(*content->prefabs, content->boosters);
    const PrefabResolver resolver = content->prefabs->Resolver();

    ModuleFactory modules;
    RegisterBoosterModule(modules, contentDir, content->boosters, content->prefabs, swapVehicles);
    RegisterStartupModules(modules);
    RegisterPersistenceModules(modules);
    RegisterEconomyTypes();
    RegisterWorldTypes();
    RegisterEconomyModules(modules, contentDir, resolver);
    RegisterPreRunModifierModule(modules, contentDir, &content->modifiers);
    // Characters look up upgrades by id, and levels look up characters and set-ups by name, so
    // each table must be filled before the loader that takes it. In another order, valid names
    // would be reported as unknown.
    content->upgrades = LoadUpgradeCatalogue(contentDir, resolver);
    content->setups = LoadLevelSetups(contentDir, *content->prefabs);
    content->characters = LoadCharacters(contentDir, *content->prefabs, content->upgrades);
    content->levels = LoadLevels(contentDir, content->characters, content->setups);
    const auto& levels = content->levels.database->levels;
    // Loads each course once, in order of first use: levels on scenes A, B, A give the courses A,
    // B.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string& scene = levels[i]->scene.Name();
        if (scene == SCENE_LOADING || scene == SCENE_GAME || content->FindCourse(scene))
            continue; // levels may share a scene; the two fixed scenes are not courses
        // A misspelt scene is the level's error: say which field named the missing course.
        const std::string path = ReferencedContentFile(nlohmann::json{{"scene", levels[i]->scene.Path()}}, "scene", contentDir,
                                                       Platform::ContentPath(std::string("content/") + LEVELS_FILE).Field("levels").Index(i));
        content->courses.emplace_back(scene, LoadCourseFile(contentDir, path, *content->prefabs, content->surfaces.terrainLayers));
    }
    // The set-ups are copied into the factory, so they must be loaded by now. It also keeps the
    // address of gameData, which stays null until that module is built from the list below.
    RegisterGameModules(modules, contentDir, content->setups, &content->gameData);
    content->network = LoadNetworkSettings(contentDir);
    content->cloud = LoadCloudSaveSettings(contentDir);
    RegisterNetworkCheckModule(modules, content->network);
    // The save module's library reads its delay; the bound on it is the content's.
    modules.AddCheck("SaveInitModule", [](const nlohmann::json& settings, const Platform::ContentPath& at) {
        // The value read is dropped; the call is there for its range check, up to one day.
        ReadFloatIn(settings, "autoSaveDelay", 0.0f, 0.0f, 86400.0f, at); // s; 0 = no autosave
    });
    RegisterDevPanelModule(modules, contentDir);
    content->links = LoadLinkSettings(contentDir);
    const std::string modulesFile = "data/ProjectInitSettings.json";
    // All factories and checks must be registered before this call. Errors name the file under
    // "content/" even when contentDir points elsewhere.
    content->initSettings = modules.FromJson(ReadContentFile(contentDir + "/" + modulesFile, "content/" + modulesFile),
                                             Platform::ContentPath("content/" + modulesFile));
    return content;
}

// Compares exact names. Load also calls this while it fills the list, to skip scenes already
// loaded.
std::shared_ptr<const CourseFile> GameContent::FindCourse(const std::string& sceneName) const
{
    for (const auto& [name, course] : courses)
        if (name == sceneName)
            return course;
    return nullptr;
}

// The two fixed builders capture this, so the content must outlive the returned list. The course
// builders hold their own copies of the pointers they use.
std::vector<Platform::SceneDefinition> GameContent::BuildList() const
{
    std::vector<Platform::SceneDefinition> list{
        {SCENE_LOADING, [this](Platform::Scene& scene) { BuildLoadingScene(scene, *this); }},
        {SCENE_GAME, [this](Platform::Scene& scene) { BuildGameScene(scene, *this); }},
    };
    // A structured binding cannot be captured by plain name in C++17, hence course = course, which
    // also keeps the course alive with the builder.
    for (const auto& [name, course] : courses)
        list.push_back({name, [course = course, surfaces = surfaces.database](Platform::Scene& scene) {
                            BuildLevelScene(scene, *course);
                            AddTerrainTrackLook(surfaces);
                        }});
    return list;
}

} // namespace Kestova
