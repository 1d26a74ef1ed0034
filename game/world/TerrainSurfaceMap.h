#pragma once
// A snapshot of which painted layer dominates each alpha texel of one terrain, built once so that
// a ground contact resolves to a layer with a few arithmetic operations and one array read.
// Painting the terrain afterwards does not update it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Terrain;
struct TerrainLayer;
} // namespace Platform

namespace Kestova {

class TerrainSurfaceMap {
public:
    explicit TerrainSurfaceMap(Platform::Terrain& terrain);

    // nullptr once the terrain is gone.
    Platform::Terrain* Terrain() const { return terrain.Get(); }
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<std::shared_ptr<Platform::TerrainLayer>>& Layers() const { return layers; }
    // Index into Layers() of the dominant layer of texel (column, row); 0 outside the map.
    int DominantIndex(int column, int row) const;

    // The dominant layer under a world point (off-tile points read the nearest edge texel);
    // nullptr when the terrain had no layers or no data, or is gone.
    const Platform::TerrainLayer* GetLayer(Platform::Vector3 worldPoint) const;

private:
    Platform::Ref<Platform::Terrain> terrain;
    std::vector<std::shared_ptr<Platform::TerrainLayer>> layers;
    Platform::Vector3 size{1.0f};
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dominantLayer;
};

} // namespace Kestova
