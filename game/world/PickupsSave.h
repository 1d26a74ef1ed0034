#pragma once
// The one-time pickups of one level that were taken, in order of taking. Saved under
// "pickups_" + level id; entries are only ever added.
#include <string>
#include <unordered_set>
#include <vector>

#include "persistence/ISaveObject.h"

namespace Kestova {

class PickupsSave final : public ISaveObject {
public:
    static constexpr const char* SaveTypeName = "Kestova.PickupsSave";
    static constexpr const char* KeyPrefix = "pickups_";
    static std::string KeyFor(const std::string& levelId) { return KeyPrefix + levelId; }

    bool IsCollected(const std::string& id);
    // A new id is kept and a save is requested; a known one changes nothing.
    void MarkCollected(const std::string& id);

    std::vector<std::string> collectedIds;
    KESTOVA_SAVE_FIELDS(collectedIds)

private:
    void BuildLookup();
    std::unordered_set<std::string> lookup;
    std::size_t lookupSize = 0; // ids of collectedIds already in the lookup
};

} // namespace Kestova
