#pragma once
// Turns a ground contact (collider + point) into a surface kind. Each user (car, ground dust,
// surface audio) keeps its own resolver: it caches the terrain colliders last seen and their
// surface maps, so lookups allocate nothing. The maps themselves are shared: one per terrain
// tile, built by the first resolver that enters it and kept while the terrain lives. A few tiles are kept (not just the last) so that a car straddling the seam of
// two tiles, its wheels on both, does not rebuild a map every step.
#include <array>
#include <memory>

#include "game/world/SurfaceType.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Collider;
}

namespace Kestova {

class SurfaceDatabase;
class TerrainSurfaceMap;

class SurfaceResolver {
public:
    SurfaceResolver();
    ~SurfaceResolver();
    SurfaceResolver(SurfaceResolver&&) noexcept;
    SurfaceResolver& operator=(SurfaceResolver&&) noexcept;

    // Normal without a database or a collider; the physics material's kind off terrain; the
    // dominant painted layer's kind on terrain.
    SurfaceType Resolve(const SurfaceDatabase* database, Platform::Collider* collider, Platform::Vector3 point);
    static constexpr int CacheSize = 4; // terrain tiles remembered

    // The map of the terrain collider resolved last, nullptr when none (or its object has no
    // Terrain).
    const TerrainSurfaceMap* CachedMap() const;
    // How many maps this resolver built so far (each walks a whole alpha map); a map another
    // resolver built for the same terrain is taken, not built.
    int MapBuilds() const { return mapBuilds; }
    // Forgets the cached terrains and their maps.
    void Reset();

private:
    struct Entry {
        Platform::Ref<Platform::Collider> collider;
        std::shared_ptr<const TerrainSurfaceMap> map;
    };
    std::array<Entry, CacheSize> entries;
    int last = -1; // entry resolved last
    int nextReplaced = 0;
    int mapBuilds = 0;
};

} // namespace Kestova
