/*
 * Starts the configured modules one after another and unloads them on request. Each module's
 * routine runs on the behaviour passed in and is awaited before the next begins, so list order is
 * start order and a module can rely on those before it. Null slots are logged and skipped in both
 * directions.
 */
#include "startup/ProjectInitSettings.h"

#include <fmt/format.h>

#include "platform/core/Behaviour.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {

using namespace Platform;

Routine ProjectInitSettings::InitAsync(GameObject& owner, Behaviour& coroutineRunner)
{
    // With nothing to run the routine ends here, having logged an error.
    if (modules.empty()) {
        Debug::LogError("[ProjectInitSettings]: Modules list is empty.");
        co_return;
    }
    // The list may not change while it runs, but hold the modules in case the settings go away.
    const auto list = modules;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& module = list[i];
        if (!module) {
            LogManager::LogWarning(fmt::format("[ProjectInitSettings]: Module at index {0} is null — slot is empty.", i), LogCategory::Systems);
            continue;
        }
        // Copied so that the message after the wait uses the same name as the one before it.
        const std::string name = module->ModuleName();
        LogManager::Log("[ProjectInitSettings]: Initializing module \"" + name + "\".", LogCategory::Systems);
        RoutineHandle handle = coroutineRunner.StartRoutine(module->InitAsync(owner));
        // A module that never finishes its routine holds up all the modules after it.
        co_await WaitForRoutine(handle);
        LogManager::Log("[ProjectInitSettings]: Module \"" + name + "\" initialized.", LogCategory::Systems);
    }
    LogManager::Log(fmt::format("[ProjectInitSettings]: All {0} modules initialized.", list.size()), LogCategory::Systems);
}

void ProjectInitSettings::Unload()
{
    if (modules.empty()) {
        LogManager::LogWarning("[ProjectInitSettings]: Modules list is empty.", LogCategory::Systems);
        return;
    }
    // Unloads in list order, the same as starting, not in reverse.
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (!modules[i]) {
            LogManager::Log(fmt::format("[ProjectInitSettings]: Module at index {0} is null — slot is empty.", i), LogCategory::Systems);
            continue;
        }
        modules[i]->Unload();
    }
}

} // namespace Kestova
