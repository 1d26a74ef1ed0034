#pragma once
// The registry of the upgrades in play: the current level's character brings its three, each is
// bound to its saved stage, and the first of each type answers lookups by type.
#include <map>
#include <memory>
#include <vector>

#include "economy/upgrades/BaseUpgrade.h"

namespace Kestova::Upgrades {

class UpgradesController {
public:
    static constexpr const char* SAVE_IDENTIFIER = "upgrades:{0}";

    static void LoadUpgrades(std::vector<std::shared_ptr<BaseUpgrade>> upgrades);
    static const std::vector<std::shared_ptr<BaseUpgrade>>& ActiveUpgrades() { return activeUpgrades; }

    // The upgrade registered for `type` when it is a T; nullptr otherwise. An unregistered type
    // also logs an error.
    template <class T>
    static T* GetUpgrade(UpgradeType type)
    {
        BaseUpgrade* upgrade = Find(type);
        return upgrade ? dynamic_cast<T*>(upgrade) : nullptr;
    }

    static std::string SaveKey(const std::string& upgradeId);
    // Forgets everything (tests, and a scene that goes away).
    static void Clear();

private:
    static BaseUpgrade* Find(UpgradeType type);

    static inline std::vector<std::shared_ptr<BaseUpgrade>> activeUpgrades;
    static inline std::map<UpgradeType, std::shared_ptr<BaseUpgrade>> activeUpgradesLink;
};

} // namespace Kestova::Upgrades
