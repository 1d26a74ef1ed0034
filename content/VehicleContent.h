#pragma once
// The surfaces of the world (content/data/Surfaces.json: the terrain layers by name and the
// surface database) and the car's vehicle data (content/data/Car.json). Loaders throw
// Platform::ContentError naming the file and the field.
#include <memory>
#include <string>

#include "content/CourseFile.h"

namespace Kestova {

class CarVehicleData;
class PrefabRegistry;
class SurfaceDatabase;

constexpr const char* SURFACES_FILE = "data/Surfaces.json";
constexpr const char* CAR_FILE = "data/Car.json";

struct SurfaceContent {
    TerrainLayerLibrary terrainLayers;        // every layer a course may paint with
    std::shared_ptr<SurfaceDatabase> database; // maps those layers to surface kinds
};

SurfaceContent LoadSurfaces(const std::string& contentDir);
// `surfaces` is the database the car's "surfaceDatabase" field must name (SURFACES_FILE).
std::shared_ptr<CarVehicleData> LoadCarVehicleData(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                   const SurfaceContent& surfaces);

} // namespace Kestova
