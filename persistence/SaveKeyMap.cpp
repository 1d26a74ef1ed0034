/*
 * Holds the type-to-key table in a function-local static, built on first use, so registering is
 * possible even during static initialization.
 */
#include "persistence/SaveKeyMap.h"

#include <unordered_map>

namespace Kestova {

namespace {
std::unordered_map<std::type_index, std::string>& Map()
{
    static std::unordered_map<std::type_index, std::string> map;
    return map;
}
} // namespace

void SaveKeyMap::Register(std::type_index type, std::string key) { Map()[type] = std::move(key); }

bool SaveKeyMap::TryGet(std::type_index type, std::string& key)
{
    auto& map = Map();
    auto it = map.find(type);
    // On a miss, key stays as the caller passed it.
    if (it == map.end())
        return false;
    key = it->second;
    return true;
}

void SaveKeyMap::Clear() { Map().clear(); }

} // namespace Kestova
