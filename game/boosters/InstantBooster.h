/*
 * Base for boosters that report themselves as instant.
 */
#pragma once
#include "game/boosters/Booster.h"

namespace Kestova {

class InstantBooster : public Booster {
public:
    BoosterType Type() const override { return BoosterType::Instant; }
};

} // namespace Kestova
