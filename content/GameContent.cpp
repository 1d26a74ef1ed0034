#include "content/GameContent.h"

#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "content/NetworkCheckContent.h"
#include "economy/EconomyRegistration.h"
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
    ModuleFactory modules;
    RegisterStartupModules(modules);
    RegisterPersistenceModules(modules);
    RegisterEconomyTypes();
    RegisterEconomyModules(modules, contentDir);
    content->upgrades = LoadUpgradeCatalogue(contentDir);
    content->network = LoadNetworkSettings(contentDir);
    content->cloud = LoadCloudSaveSettings(contentDir);
    RegisterNetworkCheckModule(modules, content->network);
    content->initSettings = modules.Load(contentDir + "/data/ProjectInitSettings.json", "content/data/ProjectInitSettings.json");
    return content;
}

std::vector<Platform::SceneDefinition> GameContent::BuildList() const
{
    return {
        {SCENE_LOADING, [this](Platform::Scene& scene) { BuildLoadingScene(scene, *this); }},
        {SCENE_GAME, [this](Platform::Scene& scene) { BuildGameScene(scene, *this); }},
    };
}

} // namespace Kestova
