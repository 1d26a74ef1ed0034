#pragma once
// Puts the player in another vehicle for its duration; the default one comes back when it ends
// (at once during the run, else at the next reset to the start).
#include <memory>

#include "game/boosters/TimedBooster.h"

namespace Kestova {

class VehicleData;

class VehicleSwapBooster : public TimedBooster {
public:
    std::shared_ptr<VehicleData> vehicle;
    float speedBoost = 0.0f; // m/s added on the swap

    void OnActivated(PlayerController& character) override;
    void OnDeactivated(PlayerController& character) override;
};

} // namespace Kestova
