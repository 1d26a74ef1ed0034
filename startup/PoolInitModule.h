#pragma once
#include <memory>

#include "startup/InitModule.h"

namespace Platform {
class ObjectPoolService;
class ParticleService;
}

namespace Kestova {

// Starts the object pools and the named particle effects, which are pooled objects.
class PoolInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Pool", true, 800};

    PoolInitModule();
    ~PoolInitModule() override;
    std::string ModuleName() const override { return "Pool"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

private:
    std::unique_ptr<Platform::ObjectPoolService> pools;
    std::unique_ptr<Platform::ParticleService> particles;
};

} // namespace Kestova
