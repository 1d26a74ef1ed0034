/*
 * Binds a set of upgrades to their save records and indexes them by type for lookup. LoadUpgrades
 * fills both containers, Find reads the index, and Clear unbinds the records before dropping the
 * upgrades.
 */
#include "economy/upgrades/UpgradesController.h"

#include <fmt/format.h>

#include "persistence/SaveController.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova::Upgrades {

std::string UpgradesController::SaveKey(const std::string& upgradeId)
{
    // The id "cannon" gives the key "upgrades:cannon".
    return fmt::format(fmt::runtime(SAVE_IDENTIFIER), upgradeId);
}

void UpgradesController::LoadUpgrades(std::vector<std::shared_ptr<BaseUpgrade>> upgrades)
{
    activeUpgrades = std::move(upgrades);
    activeUpgradesLink.clear();
    for (const auto& upgrade : activeUpgrades) {
        if (!upgrade)
            continue;
        const std::string key = SaveKey(upgrade->upgradeId);
        auto* record = SaveController::GetSaveObject<UpgradeSavableObject>(key);
        // Without a SaveController a missing record is expected, so nothing is logged.
        if (!record && SaveController::Instance())
            Platform::Debug::LogError("[Perks]: No save record for '" + key +
                                      "'; its stage is kept for this session only.");
        // Bound before Init, so Init can already read the stored level.
        upgrade->SetSave(record);
        // A second upgrade of the same type is bound to its record but gets neither Init nor an
        // index entry.
        if (!activeUpgradesLink.count(upgrade->upgradeType)) {
            upgrade->Init();
            activeUpgradesLink.emplace(upgrade->upgradeType, upgrade);
        }
    }
}

BaseUpgrade* UpgradesController::Find(UpgradeType type)
{
    auto it = activeUpgradesLink.find(type);
    if (it == activeUpgradesLink.end()) {
        LogManager::LogError("[Perks]: Upgrade with type " + UpgradeTypeName(type) + " isn't registered!");
        return nullptr;
    }
    return it->second.get();
}

void UpgradesController::Clear()
{
    // Others may share these upgrades and outlive the registry, so their record pointers are
    // cleared first.
    for (const auto& upgrade : activeUpgrades)
        if (upgrade)
            upgrade->SetSave(nullptr);
    activeUpgrades.clear();
    activeUpgradesLink.clear();
}

} // namespace Kestova::Upgrades
