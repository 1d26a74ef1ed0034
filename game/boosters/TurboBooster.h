#pragma once
// Holds the player at a rocket speed for its duration: the current speed plus a boost, at least
// a floor, with the flames and the boost loop on.
#include <string>

#include "game/boosters/TimedBooster.h"

namespace Kestova {

class TurboBooster : public TimedBooster {
public:
    float speedBoost = 6.0f; // m/s over the speed it is taken at
    float minSpeed = 20.0f;  // m/s, the least rocket speed
    std::string loopSound;   // looping while it lasts; empty for none

    void OnActivated(PlayerController& character) override;
    void OnDeactivated(PlayerController& character) override;
};

} // namespace Kestova
