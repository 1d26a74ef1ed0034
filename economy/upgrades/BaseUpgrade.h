#pragma once
// An authored upgrade: a list of stages of which stage 0 is owned from the start, and the
// player's current stage, read and written through the save record the registry binds. Until a
// record is bound the level lives in the upgrade itself (and is not kept).
#include <cstdint>
#include <string>
#include <vector>

#include "economy/upgrades/BaseUpgradeStage.h"
#include "economy/upgrades/IUpgrade.h"
#include "economy/upgrades/UpgradeSavableObject.h"
#include "platform/core/Event.h"
#include "platform/ui/Sprite.h"

namespace Kestova::Upgrades {

class BaseUpgrade : public IUpgrade {
public:
    // Authored.
    UpgradeType upgradeType = UpgradeType::None;
    std::string upgradeId; // names the save slot "upgrades:" + id
    std::string title;

    Platform::Event<> OnUpgraded;

    UpgradeType GetUpgradeType() const override { return upgradeType; }
    const std::string& UpgradeId() const override { return upgradeId; }
    const std::string& Title() const override { return title; }
    virtual std::string GetValueText() const { return {}; }
    // nullptr unbinds: the level goes back to the upgrade's own record.
    virtual void SetSave(UpgradeSavableObject* record);
    virtual void ResetUpgrade();

    std::int32_t UpgradeLevel() const { return Record().upgradeLevel; }
    void SetUpgradeLevel(std::int32_t level) { Record().upgradeLevel = level; }
    bool IsSaveBound() const { return save != nullptr; }
    // Written without level + 1, which a damaged record at the largest int would overflow.
    bool IsMaxedOut() const { return ReadLevel() >= UpgradesCount() - 1; }
    // The current stage; a stored level outside the stages is brought back inside first.
    // nullptr only when the upgrade has no stages at all.
    const BaseUpgradeStage* CurrentStage();
    // nullptr at the last stage.
    const BaseUpgradeStage* NextStage() const;

    void InvokeOnUpgraded() { OnUpgraded.Invoke(); }
    // Price of stage `level`; -1 for a level that is not a stage.
    std::int32_t GetUpgradeCost(int level) const;
    // Picture of stage `level`; empty for a level that is not a stage.
    Platform::Sprite GetPreviewImage(int level) const;
    // Testing aids: the last stage, then OnUpgraded.
    void TestMaxUpgrade();

protected:
    // The valid stage index for the stored level, correcting the stored level when it is out of
    // range; -1 when there are no stages.
    int ClampLevel();
    // The stored level as the next step sees it: below 0 (a damaged record) is stage 0.
    std::int32_t ReadLevel() const { return UpgradeLevel() < 0 ? 0 : UpgradeLevel(); }

private:
    UpgradeSavableObject& Record() { return save ? *save : ownRecord; }
    const UpgradeSavableObject& Record() const { return save ? *save : ownRecord; }

    UpgradeSavableObject* save = nullptr; // owned by the save file
    UpgradeSavableObject ownRecord;
};

// An upgrade over its own stage type.
template <class T>
class Upgrade : public BaseUpgrade {
public:
    std::vector<T> upgrades;

    const std::vector<T>& Upgrades() const { return upgrades; }
    int UpgradesCount() const override { return static_cast<int>(upgrades.size()); }
    const BaseUpgradeStage* GetBaseStage(int index) const override { return GetStage(index); }

    const T* GetStage(int index) const
    {
        return index >= 0 && index < UpgradesCount() ? &upgrades[static_cast<std::size_t>(index)] : nullptr;
    }
    const T* GetCurrentStage() { return GetStage(ClampLevel()); }
    const T* GetNextStage() const { return IsMaxedOut() ? nullptr : GetStage(ReadLevel() + 1); }

    void UpgradeStage() override
    {
        if (!IsMaxedOut()) {
            SetUpgradeLevel(ReadLevel() + 1);
            InvokeOnUpgraded();
        }
    }
    void TestUpgrade() { UpgradeStage(); }
};

} // namespace Kestova::Upgrades
