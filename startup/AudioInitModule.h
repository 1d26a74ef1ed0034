/*
 * Declares a loading module that is the sole owner of a sound service, known here only by a
 * forward declaration.
 */
#pragma once
#include <memory>

#include "startup/InitModule.h"

namespace Platform {
class SoundService;
}

namespace Kestova {

// Starts the sound service.
class AudioInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Audio Controller", true, 0};

    AudioInitModule();
    // Defined in the .cpp, where SoundService is complete, because unique_ptr needs the full type
    // to delete it.
    ~AudioInitModule() override;
    std::string ModuleName() const override { return "Audio Controller"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

private:
    std::unique_ptr<Platform::SoundService> service;
};

} // namespace Kestova
