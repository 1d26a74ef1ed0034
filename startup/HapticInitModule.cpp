/*
 * Creates the haptics service when the module starts and destroys it on unload.
 */
#include "startup/HapticInitModule.h"

#include "platform/services/HapticService.h"

namespace Kestova {

HapticInitModule::HapticInitModule() = default;
// Defined here because deleting the service needs its complete type.
HapticInitModule::~HapticInitModule() { Unload(); }

Platform::Routine HapticInitModule::InitAsync(Platform::GameObject&)
{
    Unload();
    service = std::make_unique<Platform::HapticService>(enabledByDefault);
    co_return;
}

void HapticInitModule::Unload() { service.reset(); }

} // namespace Kestova
