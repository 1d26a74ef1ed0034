/*
 * Adds the pickups record to the save-key table under its own type name.
 */
#include "game/world/WorldRegistration.h"

#include "game/world/PickupsSave.h"
#include "persistence/SaveKeyMap.h"

namespace Kestova {

void RegisterWorldTypes() { SaveKeyMap::Register<PickupsSave>(PickupsSave::SaveTypeName); }

} // namespace Kestova
