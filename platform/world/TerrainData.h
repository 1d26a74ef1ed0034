#pragma once
// The shape and paint of one terrain tile, in the terrain's local frame: the corner at the
// origin, extending over +X and +Z, heights up along +Y.
//
// Heights: a square grid of heightmapResolution x heightmapResolution samples, normalised 0..1
// and scaled by size.y; sample (x, z) sits at local (x / (res - 1) * size.x, h * size.y,
// z / (res - 1) * size.z). Stored row-major, z rows of x samples.
// Alpha maps: alphamapResolution x alphamapResolution texels, each holding one weight per layer
// (summing to 1); texel (x, z) covers local [x, x+1) / res * size.x by [z, z+1) / res * size.z.
// Stored z rows of x texels of layerCount weights.
//
// Bad input (non-positive or non-finite sizes and resolutions, heights outside 0..1, NaN,
// negative weights, blocks outside the map) is refused with an engine-log error naming the data;
// what was stored stays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/world/TerrainLayer.h"

namespace Platform {

// A cell of one of the terrain's grids (height samples or alpha texels).
struct TerrainCell {
    int x = 0;
    int z = 0;
    friend bool operator==(const TerrainCell&, const TerrainCell&) = default;
};

class TerrainData {
public:
    static constexpr int DefaultHeightmapResolution = 33;
    static constexpr int DefaultAlphamapResolution = 16;

    explicit TerrainData(std::string name = "TerrainData");

    const std::string& name() const { return dataName; }

    // Size in metres: x and z span the tile, y is the height of a sample at 1.
    Vector3 size() const { return tileSize; }
    bool SetSize(Vector3 value);

    // Samples per side (at least 2). Changing it resets every height to 0.
    int heightmapResolution() const { return heightRes; }
    bool SetHeightmapResolution(int resolution);

    // Height of sample (x, z) in metres (normalised height x size.y); indices clamp to the grid.
    float GetHeight(int x, int z) const;
    // A block of normalised heights, z rows of width samples; empty when outside the grid.
    std::vector<float> GetHeights(int xBase, int zBase, int width, int depth) const;
    // Writes a block of normalised heights (z rows of width samples) at (xBase, zBase).
    bool SetHeights(int xBase, int zBase, int width, int depth, const std::vector<float>& heights);
    const std::vector<float>& heights() const { return heightValues; }

    // Bilinear height in metres at normalised (u along x, v along z), each clamped to 0..1.
    float GetInterpolatedHeight(float u, float v) const;
    // Unit surface normal at (u, v): the sample normals (central differences) blended bilinearly.
    Vector3 GetInterpolatedNormal(float u, float v) const;

    // Texels per side (at least 1). Changing it resets the paint to the first layer.
    int alphamapResolution() const { return alphaRes; }
    bool SetAlphamapResolution(int resolution);
    int alphamapLayers() const { return static_cast<int>(layers.size()); }

    const std::vector<std::shared_ptr<TerrainLayer>>& terrainLayers() const { return layers; }
    // Replaces the layers. The paint keeps the weights of layers present before and after
    // (by position); a terrain that had no layers starts fully painted with the first.
    bool SetTerrainLayers(std::vector<std::shared_ptr<TerrainLayer>> value);

    // Weights of a block: z rows of width texels of layerCount weights.
    std::vector<float> GetAlphamaps(int xBase, int zBase, int width, int depth) const;
    // Writes a block of weights (same layout). Each texel is normalised to sum 1; a texel whose
    // weights are all zero, negative or NaN refuses the whole block.
    bool SetAlphamaps(int xBase, int zBase, int width, int depth, const std::vector<float>& weights);

    // Local position (relative to the terrain's corner) to grid cells, clamped to the grid: the
    // alpha texel containing it (x and z truncated) and the nearest height sample.
    TerrainCell LocalToAlphamapTexel(Vector3 local) const;
    TerrainCell LocalToHeightmapSample(Vector3 local) const;
    // Local position to normalised (u, v), not clamped.
    Vector2 LocalToNormalized(Vector3 local) const;

    // Raised after heights or the size changed (the terrain collider follows it).
    Event<>& shapeChanged() { return shapeChangedEvent; }
    std::uint64_t shapeVersion() const { return version; }

private:
    bool Refuse(const std::string& what) const;
    float Sample(int x, int z) const; // normalised, clamped indices
    Vector3 SampleNormal(int x, int z) const;
    void ShapeChanged();

    std::string dataName;
    Vector3 tileSize{1000.0f, 600.0f, 1000.0f};
    int heightRes = DefaultHeightmapResolution;
    std::vector<float> heightValues;
    int alphaRes = DefaultAlphamapResolution;
    std::vector<std::shared_ptr<TerrainLayer>> layers;
    std::vector<float> alphaValues;
    Event<> shapeChangedEvent;
    std::uint64_t version = 0;
};

} // namespace Platform
