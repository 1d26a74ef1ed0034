/*
 * Switches the character's iron skin on at activation and off at deactivation, keeping no state
 * itself.
 */
#include "game/boosters/IronSkinBooster.h"

#include "game/player/PlayerController.h"

namespace Kestova {

void IronSkinBooster::OnActivated(PlayerController& character) { character.SetIronSkinActive(true); }

void IronSkinBooster::OnDeactivated(PlayerController& character) { character.SetIronSkinActive(false); }

} // namespace Kestova
