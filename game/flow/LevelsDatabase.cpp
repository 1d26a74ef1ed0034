/*
 * Looks levels up by position, id or scene name; both searches walk from the front and pass over
 * null entries.
 */
#include "game/flow/LevelsDatabase.h"

namespace Kestova {

const Level* LevelsDatabase::GetLevelByIndex(int index) const
{
    if (levels.empty())
        return nullptr;
    // With 5 levels, index -1 or 5 falls back to the first one. A null entry in the list still
    // comes back as nullptr.
    return IsLevelExists(index) ? levels[static_cast<std::size_t>(index)].get() : levels.front().get();
}

bool LevelsDatabase::IsLevelExists(int index) const
{
    return index >= 0 && index < Count();
}

int LevelsDatabase::GetLevelIndexById(std::string_view id) const
{
    for (int i = 0; i < Count(); ++i)
        if (const Level* level = levels[static_cast<std::size_t>(i)].get(); level && level->id == id)
            return i;
    return -1;
}

int LevelsDatabase::GetLevelIndexByName(std::string_view sceneName) const
{
    for (int i = 0; i < Count(); ++i)
        if (const Level* level = levels[static_cast<std::size_t>(i)].get(); level && level->scene.Name() == sceneName)
            return i;
    return -1;
}

} // namespace Kestova
