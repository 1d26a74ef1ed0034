/*
 * A linear scan over the authored list, with GetByType adding a warning to Find's silent miss.
 */
#include "game/boosters/PreRunModifierDatabase.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace Kestova {

const PreRunModifierData* PreRunModifierDatabase::Find(UpgradeType type) const
{
    // Null entries are skipped. The list's shared_ptr still owns the result, so the raw pointer
    // lasts only while something holds that entry.
    for (const auto& modifier : modifiers)
        if (modifier && modifier->modifierType == type)
            return modifier.get();
    return nullptr;
}

const PreRunModifierData* PreRunModifierDatabase::GetByType(UpgradeType type) const
{
    if (const PreRunModifierData* modifier = Find(type))
        return modifier;
    Platform::Debug::LogWarning(fmt::format("[Pre Run Modifiers]: No modifier of type {} in {}.", Upgrades::UpgradeTypeName(type), name));
    return nullptr;
}

} // namespace Kestova
