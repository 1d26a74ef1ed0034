#include "economy/upgrades/BaseUpgrade.h"

#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova::Upgrades {

void BaseUpgrade::SetSave(UpgradeSavableObject* record) { save = record; }

void BaseUpgrade::ResetUpgrade()
{
    SetUpgradeLevel(0);
    InvokeOnUpgraded();
}

void BaseUpgrade::TestMaxUpgrade()
{
    SetUpgradeLevel(UpgradesCount() > 0 ? UpgradesCount() - 1 : 0);
    InvokeOnUpgraded();
}

int BaseUpgrade::ClampLevel()
{
    const int count = UpgradesCount();
    if (count == 0) {
        Platform::Debug::LogError("[Perks]: Upgrade '" + upgradeId + "' has no stages.");
        return -1;
    }
    const int level = UpgradeLevel();
    if (level >= 0 && level < count)
        return level;
    // Above the stages (a shortened list): the last stage. Below 0 can only be a damaged record,
    // and handing out every stage for it would be a gift, so that one goes back to stage 0.
    SetUpgradeLevel(level < 0 ? 0 : count - 1);
    LogManager::Log("[Perks]: Perk level is out of range!");
    return UpgradeLevel();
}

const BaseUpgradeStage* BaseUpgrade::CurrentStage() { return GetBaseStage(ClampLevel()); }

const BaseUpgradeStage* BaseUpgrade::NextStage() const
{
    return IsMaxedOut() ? nullptr : GetBaseStage(ReadLevel() + 1);
}

std::int32_t BaseUpgrade::GetUpgradeCost(int level) const
{
    const BaseUpgradeStage* stage = GetBaseStage(level);
    return stage ? stage->price : -1;
}

Platform::Sprite BaseUpgrade::GetPreviewImage(int level) const
{
    const BaseUpgradeStage* stage = GetBaseStage(level);
    return stage ? stage->previewSprite : Platform::Sprite{};
}

} // namespace Kestova::Upgrades
