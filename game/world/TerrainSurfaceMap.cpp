/*
 * Reduces a terrain's alpha map to one layer index per cell, then answers world points from that
 * table. The constructor walks all the weights once; GetLayer only turns a point into a cell and
 * reads its byte. The layer list is copied with the table, so the indices keep matching it if the
 * terrain's own list changes.
 */
#include "game/world/TerrainSurfaceMap.h"

#include <algorithm>
#include <cmath>

#include "platform/world/Terrain.h"

namespace Kestova {

TerrainSurfaceMap::TerrainSurfaceMap(Platform::Terrain& terrain_) : terrain(&terrain_)
{
    const std::shared_ptr<Platform::TerrainData>& data = terrain_.terrainData();
    if (!data) return;
    layers = data->terrainLayers();
    size = data->size();
    width = data->alphamapResolution();
    height = data->alphamapResolution();
    // Filled before the early returns below, so that GetLayer finds a byte for each cell even when
    // the weights have an unexpected size; the whole tile then reads layer 0.
    dominantLayer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (layers.empty()) return;

    const int layerCount = static_cast<int>(layers.size());
    const std::vector<float> weights = data->GetAlphamaps(0, 0, width, height);
    if (weights.size() != dominantLayer.size() * static_cast<std::size_t>(layerCount)) return;
    // A byte per cell: layers past 256 cannot be told apart and never win.
    const int countable = std::min(layerCount, 256);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const std::size_t cell = static_cast<std::size_t>(width) * static_cast<std::size_t>(r) + static_cast<std::size_t>(c);
            // A cell's weights lie side by side: with width 512 and 4 layers, column 3 of row 1 is
            // cell 515 and starts at weight 2060.
            const float* w = weights.data() + cell * static_cast<std::size_t>(layerCount);
            // Only a strictly greater weight replaces the best, so a tie keeps the lower index.
            int best = 0;
            for (int i = 1; i < countable; ++i)
                if (w[i] > w[best]) best = i;
            dominantLayer[cell] = static_cast<std::uint8_t>(best);
        }
    }
}

int TerrainSurfaceMap::DominantIndex(int column, int row) const
{
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    return dominantLayer[static_cast<std::size_t>(width) * static_cast<std::size_t>(row) + static_cast<std::size_t>(column)];
}

const Platform::TerrainLayer* TerrainSurfaceMap::GetLayer(Platform::Vector3 worldPoint) const
{
    if (layers.empty() || width <= 0 || height <= 0) return nullptr;
    const Platform::Terrain* t = terrain.Get();
    if (!t) return nullptr;
    // The position is read on each call, so a terrain moved later still resolves, but size stays
    // as it was at construction.
    const Platform::Vector3 origin = t->GetPosition();
    // Truncation toward zero, then the clamp: a point just before the tile reads the edge texel.
    const float fx = (worldPoint.x - origin.x) / size.x * static_cast<float>(width);
    const float fz = (worldPoint.z - origin.z) / size.z * static_cast<float>(height);
    auto toCell = [](float f, int count) {
        // NaN would fail both comparisons below and reach the integer cast, which is undefined for
        // it.
        if (!(f == f)) return 0; // NaN reads the first cell
        if (f <= 0.0f) return 0;
        if (f >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(f);
    };
    // For a tile at x 100, 200 m wide with 512 cells, x 150 gives cell 128; the far edge at x 300
    // gives 512, clamped to 511.
    const int column = toCell(fx, width);
    const int row = toCell(fz, height);
    const std::uint8_t index = dominantLayer[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
    return layers[index].get();
}

} // namespace Kestova
