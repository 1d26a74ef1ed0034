/*
 * Adds the save component to the given owner, configures it and waits for its start-up load before
 * logging that it is ready; unloading destroys that component.
 */
#include "persistence/SaveInitModule.h"

#include "persistence/SaveController.h"
#include "persistence/SaveWrapperConfig.h"
#include "startup/LogManager.h"

namespace Kestova {

using namespace Platform;

SaveInitModule::~SaveInitModule() = default;

Routine SaveInitModule::InitAsync(GameObject& owner)
{
    SaveController* created = owner.AddComponent<SaveController>();
    controller = created;
    SaveWrapperConfig config;
    config.WebGLPrefix = webGLPrefix;
    // Configuring comes before the load is started, so the load runs with the prefix already
    // handed over.
    created->Configure(config);
    RoutineHandle loading = created->StartRoutine(created->InitAsync(autoSaveDelay, namedFiles));
    if (loading) {
        WaitForRoutine wait(loading);
        co_await wait;
    }
    LogManager::Log("[Save Controller]: SaveController fully initialized.", LogCategory::Systems);
}

void SaveInitModule::Unload()
{
    if (SaveController* c = controller.Get())
        Object::Destroy(c);
    controller.Reset();
}

} // namespace Kestova
