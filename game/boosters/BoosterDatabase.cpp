/*
 * Finds a booster by a linear scan that passes over null entries; a miss logs the id and the
 * database's name.
 */
#include "game/boosters/BoosterDatabase.h"

#include "game/boosters/Booster.h"
#include "platform/log/Log.h"

namespace Kestova {

Booster* BoosterDatabase::GetBoosterById(const std::string& id) const
{
    for (const auto& booster : boosters)
        if (booster && booster->id == id)
            return booster.get();
    Platform::Debug::LogWarning("[Boosters]: No booster with id '" + id + "' in " + name + ".");
    return nullptr;
}

} // namespace Kestova
