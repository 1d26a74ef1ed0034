#pragma once
// The game's templates, built from procedural meshes.
//
// Models (RegisterModelPrefabs), which data files name as visuals:
//   "CarModel", "CarModel_Sport", "CarModel_Rally", "CarModel_Monster" (car_efficiency stages),
//   "SlingshotVisual", "SlingshotVisual_Steel", "SlingshotVisual_Gold" (car_launcher_power stages),
//   "Rider", and the decorative "Rock" and "Tree";
//   the course objects "Coin", "Gem", "Ring", "BoostRamp", "JumpRamp", "AcceleratorPlatform",
//   "Water", "Chasm", "Crate", "Fence", "SolidWall", "FinishWall" (WorldPrefabs.cpp).
// Game objects (RegisterGamePrefabs), once the car's data is loaded:
//   "Car" (the player on layer 10), "Slingshot", "TimingLauncher", "RecordWall", "Flag".
#include <memory>

namespace Kestova {

class CarVehicleData;
class PrefabRegistry;

void RegisterModelPrefabs(PrefabRegistry& registry);
void RegisterGamePrefabs(PrefabRegistry& registry, std::shared_ptr<CarVehicleData> car);

} // namespace Kestova
