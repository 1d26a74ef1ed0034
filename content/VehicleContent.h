#pragma once
// The surfaces of the world (content/data/Surfaces.json: the terrain layers by name and the
// surface database) and the car's vehicle data (content/data/Car.json). Loaders throw
// Platform::ContentError naming the file and the field.
#include <memory>
#include <string>

#include "content/CourseFile.h"

namespace Kestova {

class AirplaneVehicleData;
class CarVehicleData;
class CharacterVehicleData;
class PlaneVehicleData;
class PrefabRegistry;
class WheelVehicleData;
class SurfaceDatabase;

constexpr const char* SURFACES_FILE = "data/Surfaces.json";
constexpr const char* CAR_FILE = "data/Car.json";
constexpr const char* SLED_FILE = "data/Sled.json";
constexpr const char* AIRPLANE_FILE = "data/Airplane.json";
constexpr const char* SIMPLE_PLANE_FILE = "data/SimplePlane.json";
constexpr const char* WHEEL_FILE = "data/Wheel.json";

// The vehicles besides the car, each from its own file.
struct VehicleTable {
    std::shared_ptr<CharacterVehicleData> sled;
    std::shared_ptr<AirplaneVehicleData> airplane;
    std::shared_ptr<PlaneVehicleData> plane;
    std::shared_ptr<WheelVehicleData> wheel;
};

struct SurfaceContent {
    TerrainLayerLibrary terrainLayers;        // every layer a course may paint with
    std::shared_ptr<SurfaceDatabase> database; // maps those layers to surface kinds
};

SurfaceContent LoadSurfaces(const std::string& contentDir);
// `surfaces` is the database the car's "surfaceDatabase" field must name (SURFACES_FILE).
std::shared_ptr<CarVehicleData> LoadCarVehicleData(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                   const SurfaceContent& surfaces);
// Every setting is optional (the vehicle's own default); unknown keys and values out of range
// are errors.
VehicleTable LoadVehicles(const std::string& contentDir, const PrefabRegistry& prefabs);

} // namespace Kestova
