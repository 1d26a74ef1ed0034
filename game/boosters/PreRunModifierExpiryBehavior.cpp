/*
 * Polls the modifier controller through its static Refresh, keeping no state here.
 */
#include "game/boosters/PreRunModifierExpiryBehavior.h"

#include "game/boosters/PreRunModifierController.h"

namespace Kestova {

void PreRunModifierExpiryBehavior::Update() { PreRunModifierController::Refresh(); }

} // namespace Kestova
