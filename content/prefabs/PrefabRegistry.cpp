/*
 * Keeps each template, its kind and its placement settings in three maps under the template's
 * name. Add writes all three together, and the lookups answer an unknown name with a default
 * instead of failing.
 */
#include "content/prefabs/PrefabRegistry.h"

namespace Kestova {

const char* PrefabKindName(PrefabKind kind)
{
    switch (kind) {
    case PrefabKind::Model: return "a model";
    case PrefabKind::Player: return "a player";
    case PrefabKind::Launcher: return "a launcher";
    case PrefabKind::LaunchRamp: return "a launch ramp";
    case PrefabKind::Flag: return "a flag";
    case PrefabKind::RecordWall: return "a record wall";
    }
    return "a model";
}

void PrefabRegistry::Add(Platform::Prefab prefab, PrefabKind kind, unsigned placementSettings)
{
    // Copied out first, because the name lives inside the prefab that is moved away below.
    std::string name = prefab.name;
    kinds[name] = kind;
    settings[name] = placementSettings;
    prefabs[std::move(name)] = std::move(prefab);
}

PrefabKind PrefabRegistry::KindOf(const std::string& name) const
{
    auto it = kinds.find(name);
    return it == kinds.end() ? PrefabKind::Model : it->second;
}

unsigned PrefabRegistry::SettingsOf(const std::string& name) const
{
    auto it = settings.find(name);
    return it == settings.end() ? PlacementSettings::None : it->second;
}

Platform::Prefab PrefabRegistry::Find(const std::string& name) const
{
    auto it = prefabs.find(name);
    return it == prefabs.end() ? Platform::Prefab{} : it->second;
}

std::vector<std::string> PrefabRegistry::Names() const
{
    // The map iterates in key order, so the names come out sorted.
    std::vector<std::string> names;
    for (const auto& [name, prefab] : prefabs)
        names.push_back(name);
    return names;
}

PrefabResolver PrefabRegistry::Resolver() const
{
    // Looks the name up when called, so templates added after the resolver was made are found too.
    return [this](const std::string& name) { return Find(name); };
}

} // namespace Kestova
