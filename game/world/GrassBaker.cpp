/*
 * Scatters grass records over a rectangle, chunk by chunk and then point by point. Each grid point
 * seeds its own random stream, is jittered within its cell and is dropped if it is off the meadow.
 * Accepted points are appended to one GrassData, and a closing step turns each contiguous run of
 * them into a chunk with a box and a variant.
 */
#include "game/world/GrassBaker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Kestova {

namespace {

// splitmix64: each grid point draws from its own stream, so the result does not depend on order.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Advances the state and keeps its top 24 bits, which a float holds exactly, so the result is at
// least 0 and below 1.
float Unit(std::uint64_t& state)
{
    state = Mix(state);
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
}

} // namespace

// A null name hashes like an empty one. The unsigned cast keeps the result independent of whether
// char is signed.
std::uint64_t GrassSeed(const char* levelName)
{
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (const char* p = levelName; p && *p; ++p)
        h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    return h;
}

std::shared_ptr<GrassData> BakeGrass(const GrassBakeSettings& s, const std::function<bool(float, float)>& isMeadow,
                                     const std::function<float(float, float)>& groundHeight)
{
    auto data = std::make_shared<GrassData>();
    // The negated comparisons also reject NaN. The caller gets an empty field, not a null pointer.
    if (!(s.spacing > 0.0f) || !(s.chunkSize > 0.0f) || !(s.maxX > s.minX) || !(s.maxZ > s.minZ))
        return data;
    const int chunksX = static_cast<int>(std::ceil((s.maxX - s.minX) / s.chunkSize));
    const int chunksZ = static_cast<int>(std::ceil((s.maxZ - s.minZ) / s.chunkSize));
    const int perSide = std::max(1, static_cast<int>(std::round(s.chunkSize / s.spacing)));
    // Recomputed so that whole cells fill the chunk: a spacing of 0.7 in 16 m rounds to 23 cells
    // of about 0.696 m.
    const float step = s.chunkSize / static_cast<float>(perSide);
    const int variants = std::max(1, s.variantCount);

    for (int cz = 0; cz < chunksZ; ++cz) {
        for (int cx = 0; cx < chunksX; ++cx) {
            const float x0 = s.minX + static_cast<float>(cx) * s.chunkSize;
            const float z0 = s.minZ + static_cast<float>(cz) * s.chunkSize;
            int start = data->InstanceCount();
            Platform::Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            // Turns the records from start to end into a chunk, then resets start and the box for
            // the next run. An empty run adds nothing.
            auto close = [&](int end) {
                if (end <= start)
                    return;
                GrassData::Chunk chunk;
                // The box so far holds only root points, so it is grown by the largest blade: 0.6
                // * 1.3 = 0.78 m up and 0.39 m to each side.
                const float reach = s.bladeHeight * s.maxScale;
                hi += Platform::Vector3(reach * 0.5f, reach, reach * 0.5f);
                lo -= Platform::Vector3(reach * 0.5f, reach * 0.1f, reach * 0.5f);
                chunk.bounds = Platform::Bounds::FromMinMax(lo, hi);
                std::uint64_t pick = s.seed ^ Mix(static_cast<std::uint64_t>(data->chunks.size()) + 0x51ull);
                chunk.variant = static_cast<std::int32_t>(Mix(pick) % static_cast<std::uint64_t>(variants));
                chunk.start = start;
                chunk.count = end - start;
                data->chunks.push_back(chunk);
                start = end;
                lo = Platform::Vector3(std::numeric_limits<float>::max());
                hi = Platform::Vector3(std::numeric_limits<float>::lowest());
            };
            for (int iz = 0; iz < perSide; ++iz) {
                for (int ix = 0; ix < perSide; ++ix) {
                    // Grid indices count across the whole field, so points in different chunks get
                    // different inputs.
                    const auto gx = static_cast<std::uint64_t>(cx * perSide + ix);
                    const auto gz = static_cast<std::uint64_t>(cz * perSide + iz);
                    std::uint64_t state = s.seed ^ Mix(gx * 0x100000001b3ull ^ (gz << 32) ^ gz);
                    // The draws are taken in the order x, z, yaw, scale; reordering them changes
                    // the baked field.
                    const float x = x0 + (static_cast<float>(ix) + Unit(state)) * step;
                    const float z = z0 + (static_cast<float>(iz) + Unit(state)) * step;
                    const float yaw = Unit(state) * 360.0f;
                    const float scale = s.minScale + (s.maxScale - s.minScale) * Unit(state);
                    // Chunk counts round up, so the last ones can overhang: 40 m takes three 16 m
                    // chunks, and points beyond 40 are dropped.
                    if (x > s.maxX || z > s.maxZ || !isMeadow(x, z))
                        continue;
                    const Platform::Vector3 p(x, groundHeight(x, z), z);
                    data->Append(p, yaw, scale);
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                    // A 32 m chunk at 0.8 m spacing has 1600 points; if all are meadow it becomes
                    // runs of 1000 and 600.
                    if (data->InstanceCount() - start == GrassData::MaxChunkInstances)
                        close(data->InstanceCount());
                }
            }
            close(data->InstanceCount());
        }
    }
    return data;
}

} // namespace Kestova
