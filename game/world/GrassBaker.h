#pragma once
// Bakes a grass field over the meadow of a level's terrain: blade clusters on a jittered grid
// over the cells where the meadow layer is painted, set on the ground, with a random yaw and
// scale, grouped into square chunks (split further when a chunk would exceed
// GrassData::MaxChunkInstances). The same seed and inputs give the same bytes.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/world/GrassData.h"

namespace Kestova {

struct GrassBakeSettings {
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f; // m, the area scanned
    float spacing = 0.8f;   // m between grid points (about 1.6 clusters per m²)
    float chunkSize = 16.0f; // m
    float minScale = 0.6f, maxScale = 1.3f;
    int variantCount = 1;
    float bladeHeight = 0.6f; // m at scale 1: the chunk boxes reach this far up
    std::uint64_t seed = 0;
};

std::shared_ptr<GrassData> BakeGrass(const GrassBakeSettings& settings, const std::function<bool(float x, float z)>& isMeadow,
                                     const std::function<float(float x, float z)>& groundHeight);

// The seed a level's grass is baked from: a stable hash of its name.
std::uint64_t GrassSeed(const char* levelName);

} // namespace Kestova
