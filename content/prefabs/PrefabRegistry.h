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

// "a launcher", "a flag", ... for messages.
const char* PrefabKindName(PrefabKind kind);

class PrefabRegistry {
public:
    // A second template under the same name replaces the first.
    void Add(Platform::Prefab prefab, PrefabKind kind = PrefabKind::Model);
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
};

} // namespace Kestova
