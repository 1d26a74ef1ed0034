/*
 * Enters the currency and upgrade save records in the save key map under their own type names,
 * then registers the generated rewards map.
 */
#include "economy/EconomyRegistration.h"

#include "economy/Currency.h"
#include "economy/rewards/GeneratedRewardsMap.h"
#include "economy/upgrades/UpgradeSavableObject.h"
#include "persistence/SaveKeyMap.h"

namespace Kestova {

void RegisterEconomyTypes()
{
    SaveKeyMap::Register<Currency::Save>(Currency::Save::SaveTypeName);
    SaveKeyMap::Register<Upgrades::UpgradeSavableObject>(Upgrades::UpgradeSavableObject::SaveTypeName);
    GeneratedRewardsMap::Register();
}

} // namespace Kestova
