#pragma once
// The authored list of pre-run modifiers; each type is meant to appear once.
#include <memory>
#include <string>
#include <vector>

#include "game/boosters/PreRunModifierData.h"

namespace Kestova {

struct PreRunModifierDatabase {
    std::string name = "PreRunModifierDatabase"; // for messages: the file it was read from
    std::vector<std::shared_ptr<PreRunModifierData>> modifiers;

    const std::vector<std::shared_ptr<PreRunModifierData>>& Modifiers() const { return modifiers; }
    // The first modifier of the type; nothing (with a warning) when there is none.
    const PreRunModifierData* Find(UpgradeType type) const; // the same without the warning
    const PreRunModifierData* GetByType(UpgradeType type) const;
};

} // namespace Kestova
