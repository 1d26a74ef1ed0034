/*
 * Declares the start-up module that carries the authored panel settings.
 */
#pragma once
#include <memory>

#include "startup/InitModule.h"

namespace Kestova {

// A forward declaration is enough, as the header only holds and returns pointers to it.
struct DevPanelSettings;

// Registers the developer panel's settings with DevPanelEnabler.
class DevPanelInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Dev Panel", false, 0};

    // Authored.
    std::shared_ptr<const DevPanelSettings> settings;

    // Repeats the name in Registration; change both together.
    std::string ModuleName() const override { return "Dev Panel"; }
    const DevPanelSettings* Settings() const { return settings.get(); }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
};

} // namespace Kestova
