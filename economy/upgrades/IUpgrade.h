#pragma once
// The interface of an upgrade: its slot, its id and title, its stages, and the step up.
#include <string>

#include "economy/upgrades/UpgradeType.h"

namespace Kestova::Upgrades {

struct BaseUpgradeStage;

class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    virtual UpgradeType GetUpgradeType() const = 0;
    virtual const std::string& UpgradeId() const = 0;
    virtual const std::string& Title() const = 0;
    // The stage array, seen through its base type.
    virtual int UpgradesCount() const = 0;
    virtual const BaseUpgradeStage* GetBaseStage(int index) const = 0;
    virtual void Init() = 0;
    virtual void UpgradeStage() = 0;
};

} // namespace Kestova::Upgrades
