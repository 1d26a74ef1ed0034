/*
 * Starts the player's rocket, flames and loop sound on activation and stops them on deactivation.
 */
#include "game/boosters/TurboBooster.h"

#include <algorithm>

#include "game/player/PlayerController.h"

namespace Kestova {

void TurboBooster::OnActivated(PlayerController& character)
{
    // With the defaults, 10 m/s gives max(20, 16) = 20 and 18 m/s gives 24.
    character.StartRocket(std::max(minSpeed, character.Speed() + speedBoost));
    character.SetBoostFireActive(true);
    character.PlayBoostLoop(loopSound);
}

void TurboBooster::OnDeactivated(PlayerController& character)
{
    character.StopRocket();
    character.SetBoostFireActive(false);
    character.StopBoostLoop();
}

} // namespace Kestova
