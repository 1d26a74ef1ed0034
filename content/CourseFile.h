#pragma once
// A level's course as its designer writes it (content/levels/<scene>.json, see docs/levels.md):
// the terrain, its height profile down +Z, the layer paint, the start and finish, and the prefab
// placements. LoadCourseFile checks everything a scene build needs, so a course that loads
// always builds.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"

namespace Platform {
struct TerrainLayer;
}

namespace Kestova {

class PrefabRegistry;

// The game's terrain layers by name (content/data/Surfaces.json).
using TerrainLayerLibrary = std::map<std::string, std::shared_ptr<Platform::TerrainLayer>>;

struct CourseFile {
    struct ProfilePoint {
        float z = 0.0f;      // m along the course
        float height = 0.0f; // m, world height of the centre line
    };
    struct Bump {
        float z = 0.0f;      // m, centre
        float length = 10.0f; // m, base length along Z
        float height = 1.0f;  // m, negative for a dip
    };
    struct Banks {
        float courseWidth = 16.0f; // m, flat width of the course between the banks
        float width = 10.0f;       // m over which each bank rises
        float height = 6.0f;       // m, rise of each bank
    };
    struct PaintRegion {
        int layer = 0; // index into layers
        float fromZ = 0.0f, toZ = 0.0f;   // m
        float fromX = -1.0e9f, toX = 1.0e9f; // m, the whole width by default
    };
    struct Point {
        float x = 0.0f, z = 0.0f; // m
        float heightOffset = 0.0f; // m above the ground
        float yaw = 0.0f;          // degrees about world up, 0 = down +Z
    };
    struct Placement {
        std::string prefabName;
        Platform::Prefab prefab;
        std::string name; // object name; the prefab's when empty
        Point point;
        float y = 0.0f;        // m, world height when `absoluteHeight`
        bool absoluteHeight = false;
        Platform::Vector3 scale{1.0f};
        bool prop = false;     // decorative: under the "Props" root, distance-culled
        bool hasScale = false; // the file gave a scale; else the prefab keeps its own
        // Settings of course objects (pickups, rings, boosts, solid breakables), when given.
        std::optional<std::string> id;
        std::optional<bool> oneTime;
        std::optional<int> amount;
        std::optional<int> currency; // CurrencyType as its number
        std::optional<float> boost;
        std::optional<float> minBreakSpeed;
    };
    struct ControllerSettings {
        float chunkSize = 20.0f;              // m
        int activeChunkRadius = 12;           // chunks
        bool useSceneEnvironment = false;
        float smallPropCullDistance = 150.0f; // m
        float smallPropMaxExtent = 4.0f;      // m
    };

    std::string file; // as named in messages: "content/levels/Level_01.json"
    std::string sceneName;

    float width = 60.0f;   // m across X, centred on x = 0
    float length = 700.0f; // m down +Z from z = 0
    int heightmapResolution = 257; // samples per side
    int alphamapResolution = 128;  // texels per side
    std::vector<ProfilePoint> profile; // z strictly increasing
    std::vector<float> profileSlopes;  // dh/dz at each profile point (monotone cubic), set by the loader
    std::vector<Bump> bumps;
    Banks banks;
    std::vector<std::shared_ptr<Platform::TerrainLayer>> layers; // the first is the base paint
    std::vector<PaintRegion> paint; // later regions paint over earlier ones
    Point start, finish;
    std::vector<Placement> placements; // the "placements" list, then every "rows" entry expanded
    ControllerSettings controller;

    // World height of the centre line (profile and bumps) at z.
    float ProfileHeight(float z) const;
    // World height of the designed ground at (x, z), banks included.
    float GroundHeight(float x, float z) const;
    // Index into layers painted at (x, z).
    int LayerAt(float x, float z) const;
};

// Throws Platform::ContentError naming the file and the field. `file` is relative to the
// content directory.
std::shared_ptr<const CourseFile> LoadCourseFile(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                 const TerrainLayerLibrary& layers);

} // namespace Kestova
