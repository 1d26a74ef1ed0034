/*
 * Declares the start-up module that owns the haptics service from InitAsync until Unload.
 */
#pragma once
#include <memory>

#include "startup/InitModule.h"

namespace Platform {
class HapticService;
}

namespace Kestova {

// Starts the haptics service.
class HapticInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Haptic", false, 0};

    // Read when InitAsync builds the service, so changing it later has no effect until InitAsync
    // runs again.
    bool enabledByDefault = true;

    HapticInitModule();
    ~HapticInitModule() override;
    std::string ModuleName() const override { return "Haptic"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

private:
    // Null before InitAsync and after Unload.
    std::unique_ptr<Platform::HapticService> service;
};

} // namespace Kestova
