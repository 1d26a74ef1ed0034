#include "game/world/PickupsSave.h"

#include "persistence/SaveController.h"

namespace Kestova {

void PickupsSave::BuildLookup()
{
    // The stored list may have been replaced by a load (cloud or local) since the last look-up.
    if (lookupSize > collectedIds.size()) {
        lookup.clear();
        lookupSize = 0;
    }
    for (; lookupSize < collectedIds.size(); ++lookupSize)
        lookup.insert(collectedIds[lookupSize]);
}

bool PickupsSave::IsCollected(const std::string& id)
{
    BuildLookup();
    return lookup.count(id) > 0;
}

void PickupsSave::MarkCollected(const std::string& id)
{
    BuildLookup();
    if (!lookup.insert(id).second)
        return;
    collectedIds.push_back(id);
    lookupSize = collectedIds.size();
    SaveController::MarkAsSaveIsRequired();
}

} // namespace Kestova
