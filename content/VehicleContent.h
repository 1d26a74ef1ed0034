#pragma once
// The surfaces of the world (content/data/Surfaces.json: the terrain layers by name and the
// surface database) and the car's vehicle data (content/data/Car.json). Loaders throw
// Platform::ContentError naming the file and the field.
#include <memory>
#include <string>
#include <vector>

#include "content/CourseFile.h"
#include "game/player/GroundDustBehavior.h"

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

// The player's ground feedback, from the same file: "groundDust" (the dust effect, its per-surface
// colour, amount and debris), "surfaceAudio" (the rolling loop's volume and pitch) and
// "terrainTracks" (the track mask). Each section and each field is optional.
struct GroundFeedbackContent {
    struct Dust {
        Platform::Prefab dustPrefab;
        std::vector<SurfaceDust> surfaces;
        float size = 1.0f;
        float fullDustSpeed = 45.0f;
        float minSpeed = 1.0f;
    } dust;
    struct Audio {
        bool enabled = true;
        float fullVolumeSpeed = 25.0f;
        float minSpeed = 1.0f;
        float fadeSpeed = 4.0f;
        float airFadeSpeed = 1.0f;
        float minPitch = 1.0f;
        float maxPitch = 1.0f;
    } audio;
    struct Tracks {
        bool enabled = true;
        float width = 0.8f;
        float softness = 0.6f;
        float windowSize = 64.0f;
        int resolution = 1024;
        float windowBack = 48.0f;
        float windowStep = 4.0f;
        float edgeFade = 4.0f;
    } tracks;
};

SurfaceContent LoadSurfaces(const std::string& contentDir);
// The effects' templates are looked up in `prefabs`.
GroundFeedbackContent LoadGroundFeedback(const std::string& contentDir, const PrefabRegistry& prefabs);
// `surfaces` is the database the car's "surfaceDatabase" field must name (SURFACES_FILE).
std::shared_ptr<CarVehicleData> LoadCarVehicleData(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                   const SurfaceContent& surfaces);
// Every setting is optional (the vehicle's own default); unknown keys and values out of range
// are errors.
VehicleTable LoadVehicles(const std::string& contentDir, const PrefabRegistry& prefabs);

} // namespace Kestova
