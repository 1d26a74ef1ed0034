/*
 * Turns a grid of normalized heights into a Bullet height field and answers height queries from
 * the same grid. A new field is validated before it replaces the stored one, and only then is the
 * shape change announced. Shape creation scales the heights to metres in a buffer that lives as
 * long as the shape, while height queries read the stored field directly and never touch Bullet.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/HeightfieldShapeImpl.h"

namespace Platform {

namespace {

struct TerrainStorage {
    std::vector<float> heights; // m
    // Declared after the heights so that it is destroyed first: the shape is built on a raw
    // pointer into that buffer.
    std::unique_ptr<HeightfieldShape> shape;
};

std::string Check(const HeightField& f)
{
    if (f.resolutionX < 2 || f.resolutionZ < 2)
        return fmt::format("it needs at least 2 x 2 samples, got {} x {}", f.resolutionX, f.resolutionZ);
    // The negated comparisons also catch NaN, which fails every ordering test.
    if (!(f.sizeX > 0.0f) || !(f.sizeY > 0.0f) || !(f.sizeZ > 0.0f) || !std::isfinite(f.sizeX) || !std::isfinite(f.sizeY) || !std::isfinite(f.sizeZ))
        return fmt::format("its size must be positive, got ({}, {}, {})", f.sizeX, f.sizeY, f.sizeZ);
    if (f.heights.size() != static_cast<std::size_t>(f.resolutionX) * static_cast<std::size_t>(f.resolutionZ))
        return fmt::format("it has {} heights for {} x {} samples", f.heights.size(), f.resolutionX, f.resolutionZ);
    for (float h : f.heights)
        if (!std::isfinite(h))
            return "a height is not finite";
    return {};
}

} // namespace

void TerrainCollider::SetHeightField(HeightField value)
{
    if (const std::string problem = Check(value); !problem.empty()) {
        Debug::LogError(fmt::format("[Physics]: TerrainCollider height field refused on '{}': {}; the collider keeps its heights.",
                                    gameObject().GetName(), problem));
        return;
    }
    field = std::move(value);
    ShapeChanged();
}

// Bullet centres a height field on its bounds, so half the size puts the minimum corner at the
// object's position.
Vector3 TerrainCollider::ShapeCenter() const { return {field.sizeX * 0.5f, field.sizeY * 0.5f, field.sizeZ * 0.5f}; }

std::shared_ptr<btCollisionShape> TerrainCollider::CreateShape(Vector3, std::string&) const
{
    // An accepted field has at least four heights, so empty means none was set; the error text
    // stays untouched.
    if (field.heights.empty()) {
                return nullptr;
    }
    auto storage = std::make_shared<TerrainStorage>();
    storage->heights.reserve(field.heights.size());
    for (float h : field.heights)
        storage->heights.push_back(std::clamp(h, 0.0f, 1.0f) * field.sizeY);
    storage->shape = std::make_unique<HeightfieldShape>(field.resolutionX, field.resolutionZ, storage->heights.data(), 0.0f, field.sizeY, 1,
                                                                 false);
    // Samples sit on cell corners: 5 samples over 100 m are 25 m apart. Y stays 1 because the
    // heights are already in metres.
    storage->shape->setLocalScaling(btVector3(field.sizeX / static_cast<float>(field.resolutionX - 1), 1.0f,
                                              field.sizeZ / static_cast<float>(field.resolutionZ - 1)));
    storage->shape->buildAccelerator();
    btCollisionShape* shape = storage->shape.get();
    // The aliasing pointer exposes the shape but owns the whole storage, keeping the heights alive
    // with it.
    return std::shared_ptr<btCollisionShape>(storage, shape);
}

float TerrainCollider::SampleHeight(Vector3 world) const
{
    if (field.heights.empty())
        return transform().position().y;
    const Vector3 origin = transform().position();
    // Points outside the terrain are clamped to its nearest edge.
    const float fx = std::clamp((world.x - origin.x) / field.sizeX, 0.0f, 1.0f) * static_cast<float>(field.resolutionX - 1);
    const float fz = std::clamp((world.z - origin.z) / field.sizeZ, 0.0f, 1.0f) * static_cast<float>(field.resolutionZ - 1);
    // Keeps x0 + 1 and z0 + 1 inside the grid: with 5 samples, the far edge gives fx = 4, x0 = 3
    // and tx = 1.
    const int x0 = std::min(static_cast<int>(fx), field.resolutionX - 2), z0 = std::min(static_cast<int>(fz), field.resolutionZ - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto h = [&](int x, int z) { return std::clamp(field.heights[static_cast<std::size_t>(z * field.resolutionX + x)], 0.0f, 1.0f); };
    const float top = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
    const float bottom = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
    return origin.y + (top + (bottom - top) * tz) * field.sizeY;
}

} // namespace Platform
