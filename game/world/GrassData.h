#pragma once
// A baked grass field: every blade cluster as a 16-byte little-endian record (world x, y, z as
// floats, then a 16-bit yaw where 65536 is a full turn and a 16-bit scale where 65535 is
// MaxScale), grouped into chunks of at most MaxChunkInstances records with a bounding box and a
// mesh variant each. Expanded into transform matrices once, by FillMatrices.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

using GrassMatrix = glm::mat4;

class GrassData {
public:
    static constexpr int InstanceStride = 16; // bytes per record
    static constexpr int MaxChunkInstances = 1000;
    static constexpr float MaxScale = 4.0f;

    struct Chunk {
        Platform::Bounds bounds;
        std::int32_t variant = 0;
        std::int32_t start = 0; // index of the chunk's first record
        std::int32_t count = 0;
        const Platform::Bounds& Bounds() const { return bounds; }
        std::int32_t Variant() const { return variant; }
        std::int32_t Start() const { return start; }
        std::int32_t Count() const { return count; }
    };

    struct Instance {
        Platform::Vector3 position{0.0f};
        float yawDegrees = 0.0f;
        float scale = 0.0f;
    };

    std::vector<std::uint8_t> instances;
    std::vector<Chunk> chunks;

    int ChunkCount() const { return static_cast<int>(chunks.size()); }
    Platform::Bounds GetBounds(int chunkIndex) const { return chunks[static_cast<std::size_t>(chunkIndex)].bounds; }
    int GetVariant(int chunkIndex) const { return chunks[static_cast<std::size_t>(chunkIndex)].variant; }
    int GetCount(int chunkIndex) const { return chunks[static_cast<std::size_t>(chunkIndex)].count; }
    int InstanceCount() const { return static_cast<int>(instances.size() / InstanceStride); }

    // target[k] = translation, yaw about world up and uniform scale of the chunk's record k.
    // Records beyond the byte array (a damaged asset) and targets shorter than the chunk are
    // left out, not read or written past their ends.
    void FillMatrices(int chunkIndex, std::span<GrassMatrix> target) const;

    static Instance Decode(const std::uint8_t* record);
    static void Encode(std::uint8_t* record, Platform::Vector3 position, std::uint16_t yaw, std::uint16_t scale);
    // Appends one record; yaw in degrees (wrapped), scale clamped to 0..MaxScale.
    void Append(Platform::Vector3 position, float yawDegrees, float scale);
};

} // namespace Kestova
