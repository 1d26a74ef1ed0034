/*
 * Creates the sound service on initialisation, after releasing any earlier one so that two never
 * overlap, and releases it on Unload or destruction.
 */
#include "startup/AudioInitModule.h"

#include "platform/services/SoundService.h"

namespace Kestova {

AudioInitModule::AudioInitModule() = default;
AudioInitModule::~AudioInitModule() { Unload(); }

Platform::Routine AudioInitModule::InitAsync(Platform::GameObject&)
{
    Unload();
    service = std::make_unique<Platform::SoundService>();
    co_return;
}

void AudioInitModule::Unload() { service.reset(); }

} // namespace Kestova
