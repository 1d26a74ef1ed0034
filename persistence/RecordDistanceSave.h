#pragma once
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "persistence/SimpleFloatSave.h"

namespace Kestova {

// A level's best distance in metres: stored as a SimpleFloatSave ({"value":123.5}), but a value
// that cannot be a distance travelled (not finite, negative, beyond any course) is nonsense from
// a damaged or edited file, not a record to show the player.
class RecordDistanceSave : public SimpleFloatSave {
public:
    static constexpr const char* SaveTypeName = "Kestova.RecordDistanceSave";
    static constexpr float MaxDistance = 1.0e6f;

    bool CheckStored(std::string& error) const
    {
        if (std::isfinite(value) && value >= 0.0f && value <= MaxDistance)
            return true;
        error = "value: expected a distance from 0 to 1000000 m, got " +
                (std::isfinite(value) ? fmt::format("{}", value) : std::string(std::isnan(value) ? "NaN" : "an infinity"));
        return false;
    }
};

} // namespace Kestova
