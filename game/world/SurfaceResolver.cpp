#include "game/world/SurfaceResolver.h"

#include <vector>

#include "game/world/SurfaceDatabase.h"
#include "game/world/TerrainSurfaceMap.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/world/Terrain.h"

namespace Kestova {

namespace {
// The maps of live terrains, for every resolver of this thread's engine. A map knows its terrain
// only while it lives, so a terrain made later at a freed address never finds an old map.
std::vector<std::shared_ptr<const TerrainSurfaceMap>>& SharedMaps()
{
    thread_local std::vector<std::shared_ptr<const TerrainSurfaceMap>> maps;
    return maps;
}
} // namespace

// Defaulted here and not in the header, because destroying the maps through unique_ptr needs the
// complete TerrainSurfaceMap.
SurfaceResolver::SurfaceResolver() = default;
SurfaceResolver::~SurfaceResolver() = default;
SurfaceResolver::SurfaceResolver(SurfaceResolver&&) noexcept = default;
SurfaceResolver& SurfaceResolver::operator=(SurfaceResolver&&) noexcept = default;

SurfaceType SurfaceResolver::Resolve(const SurfaceDatabase* database, Platform::Collider* collider, Platform::Vector3 point)
{
    if (!database || !collider) return SurfaceType::Normal;
    // Only terrain colliders are cached: the one resolved last needs no type test (wheels on one
    // tile ask for it every step).
    int found = -1;
    if (last >= 0 && entries[static_cast<std::size_t>(last)].collider.Get() == collider) found = last;
    if (found < 0 && !dynamic_cast<Platform::TerrainCollider*>(collider)) return database->GetSurfaceType(collider->sharedMaterial());

    for (int i = 0; found < 0 && i < CacheSize; ++i)
        if (entries[static_cast<std::size_t>(i)].collider.Get() == collider) found = i;
    if (found < 0) {
        // A slot whose terrain is gone goes first, then round robin.
        found = nextReplaced;
        for (int i = 0; i < CacheSize; ++i) {
            if (!entries[static_cast<std::size_t>(i)].collider) {
                found = i;
                break;
            }
        }
        if (found == nextReplaced) nextReplaced = (nextReplaced + 1) % CacheSize;
        Entry& entry = entries[static_cast<std::size_t>(found)];
        entry.collider = collider;
        Platform::Terrain* terrain = collider->gameObject().GetComponent<Platform::Terrain>();
        if (terrain) {
            auto& maps = SharedMaps();
            std::erase_if(maps, [](const auto& map) { return map->Terrain() == nullptr; });
            entry.map.reset();
            for (const auto& map : maps)
                if (map->Terrain() == terrain) entry.map = map;
            if (!entry.map) {
                entry.map = maps.emplace_back(std::make_shared<const TerrainSurfaceMap>(*terrain));
                ++mapBuilds;
            }
        } else {
            entry.map.reset();
        }
    }
    last = found;
    const TerrainSurfaceMap* map = entries[static_cast<std::size_t>(found)].map.get();
    if (!map) return SurfaceType::Normal;
    return database->GetSurfaceType(map->GetLayer(point));
}

const TerrainSurfaceMap* SurfaceResolver::CachedMap() const
{
    return last >= 0 ? entries[static_cast<std::size_t>(last)].map.get() : nullptr;
}

void SurfaceResolver::Reset()
{
    // mapBuilds is left as it is and keeps counting across resets.
    for (Entry& entry : entries) {
        entry.collider.Reset();
        entry.map.reset();
    }
    last = -1;
    nextReplaced = 0;
}

} // namespace Kestova
