#pragma once
#include "game/boosters/Booster.h"

namespace Kestova {

class TimedBooster : public Booster {
public:
    float duration = 5.0f; // s of scaled game time

    float Duration() const { return duration; }
    BoosterType Type() const override { return BoosterType::Timed; }
};

} // namespace Kestova
