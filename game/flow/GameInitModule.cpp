/*
 * Points a non-owning global at the module's game data until unload.
 */
#include "game/flow/GameInitModule.h"

#include "game/flow/GameData.h"

namespace Kestova {

Platform::Routine GameInitModule::InitAsync(Platform::GameObject&)
{
    if (gameData)
        gameData->Init();
    co_return;
}

void GameInitModule::Unload()
{
    // Another GameData initialised since then stays in force.
    if (gameData && GameData::Data == gameData.get())
        GameData::Data = nullptr;
}

} // namespace Kestova
