/*
 * Creates the booster controller from the module's database and, on Unload, unloads it before
 * freeing it; Unload does nothing when there is no controller.
 */
#include "game/boosters/BoosterInitModule.h"

#include "game/boosters/BoosterController.h"
#include "game/boosters/BoosterDatabase.h"

namespace Kestova {

BoosterInitModule::BoosterInitModule() = default;
BoosterInitModule::~BoosterInitModule() = default;

Platform::Routine BoosterInitModule::InitAsync(Platform::GameObject&)
{
    boosterController = std::make_unique<BoosterController>(boosterDatabase);
    co_return;
}

void BoosterInitModule::Unload()
{
    if (boosterController)
        boosterController->Unload();
    boosterController.reset();
}

} // namespace Kestova
