#include "content/prefabs/PrefabRegistry.h"

namespace Kestova {

void PrefabRegistry::Add(Platform::Prefab prefab)
{
    std::string name = prefab.name;
    prefabs[std::move(name)] = std::move(prefab);
}

Platform::Prefab PrefabRegistry::Find(const std::string& name) const
{
    auto it = prefabs.find(name);
    return it == prefabs.end() ? Platform::Prefab{} : it->second;
}

std::vector<std::string> PrefabRegistry::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, prefab] : prefabs)
        names.push_back(name);
    return names;
}

PrefabResolver PrefabRegistry::Resolver() const
{
    return [this](const std::string& name) { return Find(name); };
}

} // namespace Kestova
