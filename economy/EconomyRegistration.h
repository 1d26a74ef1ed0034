#pragma once
// The economy's entries in the process-wide type tables (save-record keys, reward views).
// Called once before the first scene, after the persistence registration.
namespace Kestova {

void RegisterEconomyTypes();

} // namespace Kestova
