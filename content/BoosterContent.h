#pragma once
// The boosters' authored data: the booster database (content/data/Boosters.json), the course
// objects that carry boosters ("BoosterBox", "BoosterSpawner"), the flying fever coin, and the
// "BoosterInitModule" slot of the module list. A bad file throws Platform::ContentError naming
// the file and the field.
#include <map>
#include <memory>
#include <string>

namespace Kestova {

class BoosterDatabase;
class ModuleFactory;
class PrefabRegistry;
class VehicleData;

constexpr const char* BOOSTERS_FILE = "data/Boosters.json";

// The vehicles a swap booster may name, by template name ("Car", "Wheel", ...).
using BoosterVehicleTable = std::map<std::string, std::shared_ptr<VehicleData>>;

// "FeverCoin": before the database, which names it.
void RegisterBoosterModelPrefabs(PrefabRegistry& registry);
// `file` is relative to the content directory.
std::shared_ptr<BoosterDatabase> LoadBoosterDatabase(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                     const BoosterVehicleTable& vehicles);
// "BoosterBox" (every booster of the database, picked by weight when taken) and "BoosterSpawner"
// (a cube in one run of five, its booster picked by the same weights).
void RegisterBoosterPrefabs(PrefabRegistry& registry, std::shared_ptr<BoosterDatabase> database);
// "BoosterInitModule" slots: `boosterDatabase` names the database file; the file already loaded
// as `loaded` (BOOSTERS_FILE) is shared rather than read twice, so the course's boxes and the
// controller hold the same boosters.
void RegisterBoosterModule(ModuleFactory& factory, const std::string& contentDir, std::shared_ptr<BoosterDatabase> loaded,
                           std::shared_ptr<const PrefabRegistry> prefabs, BoosterVehicleTable vehicles);

} // namespace Kestova
