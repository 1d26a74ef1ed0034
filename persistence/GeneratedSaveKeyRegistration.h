#pragma once
// The persisted key of every record type requested without a key. These texts are part of the
// stored format: changing one orphans the records already on players' devices.
//
//   "Kestova.AdSave"                          advertising state (platform)
//   "Kestova.AudioSave"                       sound settings (platform)
//   "Kestova.Currency+Save"                   Currency::Save
//   "Kestova.HapticSave"                      haptics setting (platform)
//   "Kestova.PickupsSave"                     PickupsSave
//   "Kestova.PreRunModifiersSave"             PreRunModifiersSave
//   "Kestova.SimpleBoolSave" ... "Kestova.SimpleStringSave"
//   "Kestova.Upgrades.UpgradeSavableObject"   Upgrades::UpgradeSavableObject
//
// A record type joins the table with one line in GeneratedSaveKeyRegistration.cpp when it is
// added to the build.
#include <string_view>
#include <vector>

namespace Kestova {

class GeneratedSaveKeyRegistration {
public:
    // Registers the table into SaveKeyMap; call once before the first scene (idempotent).
    static void Register();
    // Every key of the table above, in table order, including those whose types are not built yet.
    static const std::vector<std::string_view>& Keys();
};

} // namespace Kestova
