#pragma once
// The rider on a sled: its feel and the impact speed at which it crashes.
#include "game/player/SledFeelSettings.h"
#include "game/player/VehicleData.h"

namespace Kestova {

class CharacterVehicleData : public VehicleData {
public:
    SledFeelSettings feel;
    float crashImpactSpeed = 3.0f; // m/s into a steep surface; <= 0: never crashes

    // Friction relief = clamp01(1 - 1 / vehicle-efficiency multiplier): none at 1, half at 2.
    std::unique_ptr<MovementBehavior> CreateBehavior() const override;
};

} // namespace Kestova
