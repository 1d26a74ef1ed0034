/*
 * Fills the save-key table with this library's record types and separately lists the persisted
 * keys of the whole format. Register does not read the list, so a new type here needs its text in
 * both places.
 */
#include "persistence/GeneratedSaveKeyRegistration.h"

#include "persistence/AdSave.h"
#include "persistence/AudioSave.h"
#include "persistence/HapticSave.h"
#include "persistence/PreRunModifiersSave.h"
#include "persistence/SaveKeyMap.h"
#include "persistence/SimpleBoolSave.h"
#include "persistence/SimpleFloatSave.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleLongSave.h"
#include "persistence/SimpleStringSave.h"

namespace Kestova {

void GeneratedSaveKeyRegistration::Register()
{
    // Game records live above this library and register their rows themselves (for the economy,
    // RegisterEconomyTypes); the key list below stays the whole table of the format.
    SaveKeyMap::Register<AdSave>("Kestova.AdSave");
    // Keys are spelled out as literals, not taken from each type's SaveTypeName, so changing one
    // leaves the other as it was.
    SaveKeyMap::Register<AudioSave>("Kestova.AudioSave");
    SaveKeyMap::Register<HapticSave>("Kestova.HapticSave");
    SaveKeyMap::Register<PreRunModifiersSave>("Kestova.PreRunModifiersSave");
    SaveKeyMap::Register<SimpleBoolSave>("Kestova.SimpleBoolSave");
    SaveKeyMap::Register<SimpleFloatSave>("Kestova.SimpleFloatSave");
    SaveKeyMap::Register<SimpleIntSave>("Kestova.SimpleIntSave");
    SaveKeyMap::Register<SimpleLongSave>("Kestova.SimpleLongSave");
    SaveKeyMap::Register<SimpleStringSave>("Kestova.SimpleStringSave");
}

const std::vector<std::string_view>& GeneratedSaveKeyRegistration::Keys()
{
    // Currency+Save, PickupsSave and UpgradeSavableObject are listed without a row in Register;
    // RegisterWorldTypes adds the one for PickupsSave. The views point at string literals, so they
    // stay valid for the whole run.
    static const std::vector<std::string_view> keys = {
        "Kestova.AdSave",         "Kestova.AudioSave",       "Kestova.Currency+Save",  "Kestova.HapticSave",
        "Kestova.PickupsSave",    "Kestova.PreRunModifiersSave", "Kestova.SimpleBoolSave", "Kestova.SimpleFloatSave",
        "Kestova.SimpleIntSave",  "Kestova.SimpleLongSave",  "Kestova.SimpleStringSave",
        "Kestova.Upgrades.UpgradeSavableObject",
    };
    return keys;
}

} // namespace Kestova
