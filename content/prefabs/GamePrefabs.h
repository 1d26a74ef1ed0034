#pragma once
// The game's templates, built from procedural meshes.
//
// Models (RegisterModelPrefabs), which data files name as visuals:
//   "CarModel", "CarModel_Sport", "CarModel_Rally", "CarModel_Monster" (car_efficiency stages),
//   "SlingshotVisual", "SlingshotVisual_Steel", "SlingshotVisual_Gold" (car_launcher_power stages),
//   "Rider", the decorative "Rock" and "Tree", and the ground effects "Ground Dust", "Snow Spray",
//   "Sand Spray" and "Grass Clippings";
//   the course objects "Coin", "Gem", "Ring", "BoostRamp", "JumpRamp", "AcceleratorPlatform",
//   "Water", "Chasm", "Crate", "Fence", "SolidWall", "FinishWall" (WorldPrefabs.cpp);
//   "RiderAnimated", "SledModel", "AirplaneModel", "AirplaneModel_Red", "PlaneModel", "WheelModel".
// Game objects (RegisterGamePrefabs), once the car's data is loaded:
//   "Car" (the player on layer 10), "Slingshot", "TimingLauncher", "RecordWall", "Flag".
#include <memory>

namespace Kestova {

class CarVehicleData;
class PrefabRegistry;
struct GroundFeedbackContent;
struct VehicleTable;

void RegisterModelPrefabs(PrefabRegistry& registry);
// `ground`: the player's dust, rolling sound and terrain tracks (none: the player has none).
void RegisterGamePrefabs(PrefabRegistry& registry, std::shared_ptr<CarVehicleData> car,
                         std::shared_ptr<const GroundFeedbackContent> ground = nullptr);
// The players "Sled", "Airplane", "SimplePlane" and "Wheel", once their data is loaded.
void RegisterVehiclePrefabs(PrefabRegistry& registry, const VehicleTable& vehicles);

} // namespace Kestova
