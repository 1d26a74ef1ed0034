#pragma once
// The templates the content files name: "Car", "Slingshot", "Flag", ... A data file that names a
// template looks it up here; an unknown name is the data file's error, reported by its loader.
#include <map>
#include <string>
#include <vector>

#include "content/EconomyContent.h"
#include "platform/core/Prefab.h"

namespace Kestova {

class PrefabRegistry {
public:
    // A second template under the same name replaces the first.
    void Add(Platform::Prefab prefab);
    // An empty prefab when no template has the name.
    Platform::Prefab Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return prefabs.count(name) > 0; }
    std::vector<std::string> Names() const;
    // For the economy loaders; the registry must outlive the resolver.
    PrefabResolver Resolver() const;

private:
    std::map<std::string, Platform::Prefab> prefabs;
};

} // namespace Kestova
