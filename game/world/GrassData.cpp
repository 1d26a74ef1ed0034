/*
 * Packs grass instances into fixed 16-byte records and expands them into matrices. Append
 * normalises and quantises the values before Encode writes them; FillMatrices reads them back
 * through Decode, one chunk at a time.
 */
#include "game/world/GrassData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace Kestova {

namespace {

static_assert(std::endian::native == std::endian::little, "the records are read in place as little-endian");

float ReadFloat(const std::uint8_t* p)
{
    // Copying the bytes avoids reading a float through a pointer into a byte array, which
    // alignment and aliasing rules forbid.
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void WriteU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xff);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

GrassData::Instance GrassData::Decode(const std::uint8_t* record)
{
    Instance i;
    i.position = {ReadFloat(record), ReadFloat(record + 4), ReadFloat(record + 8)};
    // Yaw divides by 65536 because a full turn equals zero: 16384 is 90 degrees. Scale divides by
    // 65535 so that the top value gives exactly MaxScale.
    i.yawDegrees = static_cast<float>(ReadU16(record + 12)) / 65536.0f * 360.0f;
    i.scale = static_cast<float>(ReadU16(record + 14)) / 65535.0f * MaxScale;
    return i;
}

void GrassData::Encode(std::uint8_t* record, Platform::Vector3 position, std::uint16_t yaw, std::uint16_t scale)
{
    std::memcpy(record, &position.x, 4);
    std::memcpy(record + 4, &position.y, 4);
    std::memcpy(record + 8, &position.z, 4);
    WriteU16(record + 12, yaw);
    WriteU16(record + 14, scale);
}

void GrassData::Append(Platform::Vector3 position, float yawDegrees, float scale)
{
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below. A non-finite yaw becomes
    // 0.
    float turn = std::isfinite(yawDegrees) ? std::fmod(yawDegrees, 360.0f) : 0.0f;
    if (turn < 0.0f)
        turn += 360.0f;
    // Rounding can reach 65536, as 359.999 degrees does; the mask wraps that to 0.
    const auto yaw = static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::lround(turn / 360.0f * 65536.0f)) & 0xffffu);
    const float s = std::isfinite(scale) ? std::clamp(scale, 0.0f, MaxScale) : 0.0f;
    const auto q = static_cast<std::uint16_t>(std::lround(s / MaxScale * 65535.0f));
    const std::size_t at = instances.size();
    // Resizing can move the storage, so the record's address is taken only afterwards.
    instances.resize(at + InstanceStride);
    Encode(instances.data() + at, position, yaw, q);
}

void GrassData::FillMatrices(int chunkIndex, std::span<GrassMatrix> target) const
{
    if (chunkIndex < 0 || chunkIndex >= ChunkCount())
        return;
    const Chunk& c = chunks[static_cast<std::size_t>(chunkIndex)];
    if (c.count <= 0 || c.start < 0)
        return;
    // A start past the array makes this negative, and the loop then does not run. An incomplete
    // last record is not counted.
    const std::int64_t available = static_cast<std::int64_t>(instances.size() / InstanceStride) - c.start;
    const std::int64_t n = std::min<std::int64_t>({c.count, available, static_cast<std::int64_t>(target.size())});
    for (std::int64_t k = 0; k < n; ++k) {
        const Instance i = Decode(instances.data() + (c.start + k) * InstanceStride);
        // Each call multiplies on the right, so a vertex is scaled first, then turned, then moved.
        GrassMatrix m = glm::translate(GrassMatrix(1.0f), i.position);
        m = glm::rotate(m, glm::radians(i.yawDegrees), Platform::Vector3(0.0f, 1.0f, 0.0f));
        target[static_cast<std::size_t>(k)] = glm::scale(m, Platform::Vector3(i.scale));
    }
}

} // namespace Kestova
