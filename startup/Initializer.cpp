/*
 * Brings up the start-up object in stages: Init prepares consent data and the pre-initialisers,
 * the module methods run the configured list, and InitSDKs hands over to the SDK layer. A
 * process-wide flag lets one object at a time do the Init work, and a per-object flag records
 * which one did. Missing settings are logged and their stage is skipped.
 */
#include "startup/Initializer.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "startup/IPreInitializable.h"
#include "startup/LogManager.h"
#include "startup/SDKInitializer.h"

namespace Kestova {

using namespace Platform;

void Initializer::Init()
{
    // A second object leaves here with ranInit still false and no consent data.
    if (isInitialized)
        return;
    isInitialized = true;
    ranInit = true;

    if (!eventSystem)
        LogManager::LogWarning("[Initializer]: EventSystem is not assigned — input may not work.", LogCategory::Systems);
    if (!sdkInitializer)
        Debug::LogError("[Initializer]: SDKInitializer is not assigned — consent providers will not be registered.");

    // Created before the PreInit calls below, so GetConsentData is already non-null while they
    // run.
    consentData = std::make_unique<ConsentData>(sdkInitializer ? &sdkInitializer->gameObject() : nullptr);

    const auto preInitializables = gameObject().GetComponents<IPreInitializable>();
    LogManager::Log(fmt::format("[Initializer]: Found {0} pre-initializable component(s).", preInitializables.size()), LogCategory::Systems);
    for (IPreInitializable* p : preInitializables)
        p->PreInit();

    Engine::Current()->Scenes().DontDestroyOnLoad(&gameObject());
}

Routine Initializer::InitModulesAsync()
{
    if (!initSettings) {
        Debug::LogError("[Initializer]: InitSettings is not assigned — modules will not be initialized.");
        co_return;
    }
    // Runs the list as a routine on this behaviour and waits, so the caller resumes after the last
    // module.
    RoutineHandle handle = StartRoutine(initSettings->InitAsync(gameObject(), *this));
    co_await WaitForRoutine(handle);
}

void Initializer::InitModules()
{
    if (!initSettings) {
        Debug::LogError("[Initializer]: InitSettings is not assigned — modules will not be initialized.");
        return;
    }
    // Not awaited: modules that suspend can still be starting when this returns.
    StartRoutine(initSettings->InitAsync(gameObject(), *this));
}

void Initializer::InitSDKs()
{
    if (!sdkInitializer) {
        LogManager::LogWarning("[Initializer]: SDKInitializer is not assigned — SDKs will not be initialized.", LogCategory::Systems);
        return;
    }
    sdkInitializer->Init();
}

void Initializer::OnDestroy()
{
    // A second start-up object never initialised anything; letting its destruction unload the
    // running modules (the save controller among them) would take the live services away.
    if (!ranInit)
        return;
    if (initSettings)
        initSettings->Unload();
    if (consentData)
        consentData->Unload();
    // Cleared last, which lets a later start-up object run Init again.
    isInitialized = false;
}

} // namespace Kestova
