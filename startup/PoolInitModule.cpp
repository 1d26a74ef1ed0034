/*
 * Starts the object pools and the particle service together and owns both.
 */
#include "startup/PoolInitModule.h"

#include "platform/services/ObjectPoolService.h"
#include "platform/services/ParticleService.h"

namespace Kestova {

PoolInitModule::PoolInitModule() = default;
PoolInitModule::~PoolInitModule() { Unload(); }

Platform::Routine PoolInitModule::InitAsync(Platform::GameObject&)
{
    // Drops services left from an earlier start before new ones are built.
    Unload();
    pools = std::make_unique<Platform::ObjectPoolService>();
    particles = std::make_unique<Platform::ParticleService>();
    co_return;
}

void PoolInitModule::Unload()
{
    // Particles go first, the reverse of creation, because their effects are pooled objects.
    particles.reset();
    pools.reset();
}

} // namespace Kestova
