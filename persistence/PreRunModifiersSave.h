#pragma once
// The pre-run modifiers bought and not yet run out: one entry per modifier type, with the
// moment it runs out in Unix seconds. Saved under "pre_run_modifiers"; the controller in
// game/boosters owns the rules, this is only what is stored.
#include <cstdint>
#include <vector>

#include "persistence/ISaveObject.h"

namespace Kestova {

class PreRunModifiersSave final : public ISaveObject {
public:
    static constexpr const char* SaveTypeName = "Kestova.PreRunModifiersSave";

    struct Entry {
        std::int32_t Type = -1;  // the upgrade type's number
        double ExpiresAt = 0.0;  // s since 1970-01-01 00:00:00 UTC
        KESTOVA_SAVE_FIELDS(Type, ExpiresAt)
    };

    std::vector<Entry> entries;
    // The latest wall-clock time the game has seen (Unix s; 0 = never): a clock found behind it
    // was set back, which must not add time to a modifier. Files without it read as 0.
    double lastSeenAt = 0.0;
    KESTOVA_SAVE_FIELDS(entries, lastSeenAt)
};

} // namespace Kestova
