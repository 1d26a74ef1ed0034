#pragma once
// The templates the content files name: "Car", "Slingshot", "Flag", ... A data file that names a
// template looks it up here; an unknown name is the data file's error, reported by its loader.
#include <map>
#include <string>
#include <vector>

#include "content/EconomyContent.h"
#include "platform/core/Prefab.h"

namespace Kestova {

// What a template builds, for loaders that must not take one kind for another: a set-up's
// launcher must be a launcher, and a course must not place a second player.
enum class PrefabKind { Model, Player, Launcher, LaunchRamp, Flag, RecordWall };

// The per-placement settings a course may give a template (docs/levels.md), as bits.
namespace PlacementSettings {
enum : unsigned {
    None = 0,
    Id = 1u << 0,         // "id": a pickup's unique id on its level
    OneTime = 1u << 1,    // "oneTime": taken once for good
    Amount = 1u << 2,     // "amount": coins or gems paid
    Currency = 1u << 3,   // "currency": "Coins" or "Gems" for a coin
    Boost = 1u << 4,      // "boost": m/s added (ring, platform) or m/s per second (boost ramp)
    BreakSpeed = 1u << 5, // "minBreakSpeed": m/s an impact needs to break a solid breakable
};
} // namespace PlacementSettings

// "a launcher", "a flag", ... for messages.
const char* PrefabKindName(PrefabKind kind);

class PrefabRegistry {
public:
    // A second template under the same name replaces the first.
    void Add(Platform::Prefab prefab, PrefabKind kind = PrefabKind::Model, unsigned placementSettings = PlacementSettings::None);
    // The PlacementSettings bits a course placement of the template may set.
    unsigned SettingsOf(const std::string& name) const;
    // Model for a name the registry does not hold.
    PrefabKind KindOf(const std::string& name) const;
    // An empty prefab when no template has the name.
    Platform::Prefab Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return prefabs.count(name) > 0; }
    std::vector<std::string> Names() const;
    // For the economy loaders; the registry must outlive the resolver.
    PrefabResolver Resolver() const;

private:
    std::map<std::string, Platform::Prefab> prefabs;
    std::map<std::string, PrefabKind> kinds;
    std::map<std::string, unsigned> settings;
};

} // namespace Kestova
