/*
 * Holds a terrain tile's height grid and layer paint, and answers height, normal and cell queries
 * on them. Heights are stored as 0..1 fractions and become lengths only when multiplied by the
 * tile's y size. Paint is stored as one weight per layer for each texel, so its array must always
 * match both the alphamap resolution and the layer count. Setters check their whole input before
 * storing it, and a refused call logs an error and changes nothing. Height and size changes end in
 * ShapeChanged, which notifies listeners; paint changes do not.
 */
#include "platform/world/TerrainData.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/math/Finite.h"

namespace Platform {

namespace {

// Keeps resolutions from overflowing sample counts (a 4097 grid is 16.8 M samples).
constexpr int MaxResolution = 4097;

} // namespace

// heightRes is read while heightValues is being built, so it has to be declared ahead of it in the
// class: members initialise in declaration order.
TerrainData::TerrainData(std::string name)
    : dataName(std::move(name)),
      heightValues(static_cast<std::size_t>(heightRes) * heightRes, 0.0f)
{
}

// The constant false lets a setter log and fail in one return statement; the block readers ignore
// it and return an empty vector.
bool TerrainData::Refuse(const std::string& what) const
{
    Debug::LogError(fmt::format("[TerrainData]: '{}' refused {}.", dataName, what));
    return false;
}

// Call it after the new values are stored, since listeners run inside Invoke and may read them
// straight away. The version is raised first, so they also see the new number.
void TerrainData::ShapeChanged()
{
    ++version;
    shapeChangedEvent.Invoke();
}

// The stored fractions stay as they are, so a new y size rescales every height: 0.5 reads as 50 at
// y = 100 and as 100 at y = 200.
bool TerrainData::SetSize(Vector3 value)
{
    if (!Finite(value) || value.x <= 0.0f || value.y <= 0.0f || value.z <= 0.0f)
        return Refuse(fmt::format("size ({}, {}, {}): every side must be positive and finite", value.x, value.y, value.z));
    tileSize = value;
    ShapeChanged();
    return true;
}

// Existing heights are dropped, not resampled, and the tile becomes flat. Two samples per side is
// the minimum because cell sizes are divided by heightRes - 1.
bool TerrainData::SetHeightmapResolution(int resolution)
{
    if (resolution < 2 || resolution > MaxResolution)
        return Refuse(fmt::format("heightmap resolution {}: it must be 2..{}", resolution, MaxResolution));
    heightRes = resolution;
    heightValues.assign(static_cast<std::size_t>(resolution) * resolution, 0.0f);
    ShapeChanged();
    return true;
}

// Returns the stored fraction, not a length. Rows run along x, and coordinates off the grid read
// the nearest border sample.
float TerrainData::Sample(int x, int z) const
{
    x = std::clamp(x, 0, heightRes - 1);
    z = std::clamp(z, 0, heightRes - 1);
    return heightValues[static_cast<std::size_t>(z) * heightRes + x];
}

float TerrainData::GetHeight(int x, int z) const { return Sample(x, z) * tileSize.y; }

// Gives raw 0..1 fractions, row by row from zBase, in the layout SetHeights takes; GetHeight, by
// contrast, applies the y size.
std::vector<float> TerrainData::GetHeights(int xBase, int zBase, int width, int depth) const
{
    if (xBase < 0 || zBase < 0 || width <= 0 || depth <= 0 || xBase + width > heightRes || zBase + depth > heightRes) {
        Refuse(fmt::format("reading heights {}x{} at ({}, {}): the block must lie inside the {}x{} grid", width, depth, xBase, zBase, heightRes, heightRes));
        return {};
    }
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(width) * depth);
    for (int z = zBase; z < zBase + depth; ++z)
        for (int x = xBase; x < xBase + width; ++x)
            out.push_back(heightValues[static_cast<std::size_t>(z) * heightRes + x]);
    return out;
}

bool TerrainData::SetHeights(int xBase, int zBase, int width, int depth, const std::vector<float>& values)
{
    if (xBase < 0 || zBase < 0 || width <= 0 || depth <= 0 || xBase + width > heightRes || zBase + depth > heightRes)
        return Refuse(fmt::format("heights {}x{} at ({}, {}): the block must lie inside the {}x{} grid", width, depth, xBase, zBase, heightRes, heightRes));
    if (values.size() != static_cast<std::size_t>(width) * depth)
        return Refuse(fmt::format("heights: {} values given for a {}x{} block", values.size(), width, depth));
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!(values[i] >= 0.0f && values[i] <= 1.0f)) // NaN fails both
            return Refuse(fmt::format("heights: value {} at index {} is outside 0..1", values[i], i));
    // Each block row lands in its own grid row. On a 5x5 grid, a 2x2 block at (1, 3) is written
    // from index 16 and then from index 21. Listeners are told once, after the last row.
    for (int z = 0; z < depth; ++z)
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(z) * width, width,
                    heightValues.begin() + static_cast<std::ptrdiff_t>(zBase + z) * heightRes + xBase);
    ShapeChanged();
    return true;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(u) || std::isnan(v))
        return 0.0f;
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(heightRes - 1);
    const float fz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(heightRes - 1);
    // Capping the cell at heightRes - 2 keeps its far corner on the grid. With 5 samples, u = 1
    // gives fx = 4, cell 3 and tx = 1, which is exactly the last sample.
    const int x0 = std::min(static_cast<int>(fx), heightRes - 2);
    const int z0 = std::min(static_cast<int>(fz), heightRes - 2);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    const float near = Sample(x0, z0) + (Sample(x0 + 1, z0) - Sample(x0, z0)) * tx;
    const float far = Sample(x0, z0 + 1) + (Sample(x0 + 1, z0 + 1) - Sample(x0, z0 + 1)) * tx;
    return (near + (far - near) * tz) * tileSize.y;
}

Vector3 TerrainData::SampleNormal(int x, int z) const
{
    const float cellX = tileSize.x / static_cast<float>(heightRes - 1);
    const float cellZ = tileSize.z / static_cast<float>(heightRes - 1);
    // One-sided at the border: the clamped neighbour is the sample itself.
    const int xl = std::max(x - 1, 0), xr = std::min(x + 1, heightRes - 1);
    const int zb = std::max(z - 1, 0), zf = std::min(z + 1, heightRes - 1);
    // Slope is rise over run, both in tile units. With y size 10, cells 2 wide and neighbours at
    // 0.2 and 0.6, an inner sample rises 4 over 4, a slope of 1, and the normal leans 45 degrees
    // towards negative x. At the border the run is one cell instead of two.
    const float dhdx = (Sample(xr, z) - Sample(xl, z)) * tileSize.y / (cellX * static_cast<float>(xr - xl));
    const float dhdz = (Sample(x, zf) - Sample(x, zb)) * tileSize.y / (cellZ * static_cast<float>(zf - zb));
    return glm::normalize(Vector3(-dhdx, 1.0f, -dhdz));
}

// Blends the normals of the four samples around the point, using the same cell choice as
// GetInterpolatedHeight. Mixing unit vectors shortens them, hence the final normalize.
Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const
{
    if (std::isnan(u) || std::isnan(v))
        return {0.0f, 1.0f, 0.0f};
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(heightRes - 1);
    const float fz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(heightRes - 1);
    const int x0 = std::min(static_cast<int>(fx), heightRes - 2);
    const int z0 = std::min(static_cast<int>(fz), heightRes - 2);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    const Vector3 near = glm::mix(SampleNormal(x0, z0), SampleNormal(x0 + 1, z0), tx);
    const Vector3 far = glm::mix(SampleNormal(x0, z0 + 1), SampleNormal(x0 + 1, z0 + 1), tx);
    return glm::normalize(glm::mix(near, far, tz));
}

// Existing paint is dropped: every texel goes back to full weight on the first layer. Without
// layers the weight array is simply empty.
bool TerrainData::SetAlphamapResolution(int resolution)
{
    if (resolution < 1 || resolution > MaxResolution)
        return Refuse(fmt::format("alphamap resolution {}: it must be 1..{}", resolution, MaxResolution));
    alphaRes = resolution;
    alphaValues.assign(static_cast<std::size_t>(resolution) * resolution * layers.size(), 0.0f);
    if (!layers.empty())
        for (std::size_t i = 0; i < alphaValues.size(); i += layers.size())
            alphaValues[i] = 1.0f;
    return true;
}

// Paint follows the layer's index, not its identity, so reordering layers leaves the weights where
// they were. Surviving weights are rescaled to sum to 1: cutting 0.5, 0.25, 0.25 to two layers
// gives about 0.67 and 0.33. Added layers start at 0.
bool TerrainData::SetTerrainLayers(std::vector<std::shared_ptr<TerrainLayer>> value)
{
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!value[i])
            return Refuse(fmt::format("terrain layers: layer {} is empty", i));
    const std::size_t oldCount = layers.size(), newCount = value.size();
    const std::size_t texels = static_cast<std::size_t>(alphaRes) * alphaRes;
    std::vector<float> paint(texels * newCount, 0.0f);
    for (std::size_t t = 0; t < texels && newCount > 0; ++t) {
        float sum = 0.0f;
        for (std::size_t l = 0; l < std::min(oldCount, newCount); ++l)
            sum += paint[t * newCount + l] = alphaValues[t * oldCount + l];
        if (sum > 0.0f) {
            for (std::size_t l = 0; l < newCount; ++l)
                paint[t * newCount + l] /= sum;
        } else {
            // Every surviving layer was unpainted here: the first layer takes the texel.
            paint[t * newCount] = 1.0f;
        }
    }
    layers = std::move(value);
    alphaValues = std::move(paint);
    return true;
}

// The weights of one texel lie next to each other, layer by layer, then the next texel along x
// follows; SetAlphamaps expects the same order.
std::vector<float> TerrainData::GetAlphamaps(int xBase, int zBase, int width, int depth) const
{
    if (xBase < 0 || zBase < 0 || width <= 0 || depth <= 0 || xBase + width > alphaRes || zBase + depth > alphaRes) {
        Refuse(fmt::format("reading alphamaps {}x{} at ({}, {}): the block must lie inside the {}x{} map", width, depth, xBase, zBase, alphaRes, alphaRes));
        return {};
    }
    const std::size_t n = layers.size();
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(width) * depth * n);
    for (int z = zBase; z < zBase + depth; ++z) {
        const auto row = alphaValues.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(z) * alphaRes + xBase) * n);
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(width) * n));
    }
    return out;
}

bool TerrainData::SetAlphamaps(int xBase, int zBase, int width, int depth, const std::vector<float>& weights)
{
    if (layers.empty())
        return Refuse("alphamaps: the terrain has no layers to paint");
    if (xBase < 0 || zBase < 0 || width <= 0 || depth <= 0 || xBase + width > alphaRes || zBase + depth > alphaRes)
        return Refuse(fmt::format("alphamaps {}x{} at ({}, {}): the block must lie inside the {}x{} map", width, depth, xBase, zBase, alphaRes, alphaRes));
    const std::size_t n = layers.size();
    const std::size_t texels = static_cast<std::size_t>(width) * depth;
    if (weights.size() != texels * n)
        return Refuse(fmt::format("alphamaps: {} weights given for a {}x{} block of {} layers", weights.size(), width, depth, n));
    // The sums are gathered while checking and reused as divisors below. Writing waits until every
    // texel has passed, so a bad weight late in the block cannot leave it half painted.
    std::vector<float> sums(texels, 0.0f);
    for (std::size_t t = 0; t < texels; ++t) {
        for (std::size_t l = 0; l < n; ++l) {
            const float w = weights[t * n + l];
            if (!(w >= 0.0f) || !std::isfinite(w))
                return Refuse(fmt::format("alphamaps: weight {} at texel {} layer {} is negative or not finite", w, t, l));
            sums[t] += w;
        }
        if (sums[t] <= 0.0f)
            return Refuse(fmt::format("alphamaps: texel {} has no weight on any layer", t));
    }
    for (int z = 0; z < depth; ++z)
        for (int x = 0; x < width; ++x) {
            const std::size_t t = static_cast<std::size_t>(z) * width + x;
            // Dividing by the sum lets callers pass any scale: weights 1 and 3 are stored as 0.25
            // and 0.75.
            const std::size_t dst = (static_cast<std::size_t>(zBase + z) * alphaRes + (xBase + x)) * n;
            for (std::size_t l = 0; l < n; ++l)
                alphaValues[dst + l] = weights[t * n + l] / sums[t];
        }
    return true;
}

// Not clamped: points off the tile give values below 0 or above 1, and the cell lookups do their
// own clamping. The local y plays no part.
Vector2 TerrainData::LocalToNormalized(Vector3 local) const
{
    return {local.x / tileSize.x, local.z / tileSize.z};
}

TerrainCell TerrainData::LocalToAlphamapTexel(Vector3 local) const
{
    const Vector2 uv = LocalToNormalized(local);
    // Truncation toward zero, then the clamp: points off the tile read the nearest edge texel.
    auto cell = [&](float t) {
        const float f = t * static_cast<float>(alphaRes);
        // Clamping before the cast keeps huge values within int range. With 4 texels, t = 0.6
        // gives 2.4 and texel 2, while t = 1 gives 4, which the last clamp brings back to 3.
        const int i = std::isnan(f) ? 0 : static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(alphaRes)));
        return std::clamp(i, 0, alphaRes - 1);
    };
    return {cell(uv.x), cell(uv.y)};
}

// Samples sit on the grid's corners, so the tile spans heightRes - 1 steps and the position is
// rounded, not truncated. With 5 samples, t = 0.65 gives 2.6 and picks sample 3.
TerrainCell TerrainData::LocalToHeightmapSample(Vector3 local) const
{
    const Vector2 uv = LocalToNormalized(local);
    auto sample = [&](float t) {
        const float f = t * static_cast<float>(heightRes - 1);
        const int i = std::isnan(f) ? 0 : static_cast<int>(std::lround(std::clamp(f, 0.0f, static_cast<float>(heightRes - 1))));
        return std::clamp(i, 0, heightRes - 1);
    };
    return {sample(uv.x), sample(uv.y)};
}

} // namespace Platform
