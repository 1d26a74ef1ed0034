/*
 * Swaps the player's vehicle on activation and reverts it on deactivation.
 */
#include "game/boosters/VehicleSwapBooster.h"

#include "game/player/PlayerController.h"
#include "game/player/VehicleData.h"

namespace Kestova {

void VehicleSwapBooster::OnActivated(PlayerController& character)
{
    character.SwapVehicle(vehicle);
    // A zero or negative boost is ignored; OnDeactivated does not take the speed back.
    if (speedBoost > 0.0f)
        character.AddSpeed(speedBoost);
}

void VehicleSwapBooster::OnDeactivated(PlayerController& character) { character.RevertVehicle(); }

} // namespace Kestova
