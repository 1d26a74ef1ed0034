#pragma once

namespace Kestova {

// The level world's save record types in the save-key table ("Kestova.PickupsSave"); call once
// before the first save file is loaded, like RegisterEconomyTypes.
void RegisterWorldTypes();

} // namespace Kestova
