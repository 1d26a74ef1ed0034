#pragma once
// The start-up object of the loading scene: wakes the pre-initialisers, runs the module list,
// then starts the SDK layer. Lives for the rest of the process once initialised.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "startup/ConsentData.h"
#include "startup/ProjectInitSettings.h"

namespace Kestova {

class SDKInitializer;

class Initializer : public Platform::Behaviour {
public:
    // Settings, wired by the scene builder.
    std::shared_ptr<ProjectInitSettings> initSettings;
    Platform::Ref<SDKInitializer> sdkInitializer;
    Platform::Ref<Platform::GameObject> eventSystem;

    void Init();
    Platform::Routine InitModulesAsync();
    void InitModules();
    void InitSDKs();

    static bool IsInitialized() { return isInitialized; }
    ConsentData* GetConsentData() const { return consentData.get(); }

    void OnDestroy() override;

private:
    static inline bool isInitialized = false;
    bool ranInit = false; // only the start-up object that initialised tears the start-up down
    std::unique_ptr<ConsentData> consentData;
};

} // namespace Kestova
