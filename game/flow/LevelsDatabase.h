#pragma once
// The ordered level catalogue; a level's place in `levels` is its progression index.
#include <memory>
#include <string_view>
#include <vector>

#include "game/flow/Level.h"

namespace Kestova {

class LevelsDatabase {
public:
    std::vector<std::shared_ptr<Level>> levels;

    const std::vector<std::shared_ptr<Level>>& Levels() const { return levels; }
    int Count() const { return static_cast<int>(levels.size()); }
    // The level at index, else the first level; nullptr for an empty list.
    const Level* GetLevelByIndex(int index) const;
    bool IsLevelExists(int index) const;
    // First match (ordinal), else -1.
    int GetLevelIndexById(std::string_view id) const;
    int GetLevelIndexByName(std::string_view sceneName) const;
};

} // namespace Kestova
