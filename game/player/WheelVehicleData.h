#pragma once
// The single rolling wheel.
#include "game/player/VehicleData.h"
#include "game/player/WheelSettings.h"

namespace Kestova {

class WheelVehicleData : public VehicleData {
public:
    WheelSettings settings;
    float rollingResistance = 0.6f; // m/s^2
    float minStableSpeed = 4.0f;    // m/s

    // Both values come from the current wheel-upgrade stage when the level's vehicle-efficiency
    // upgrade is a wheel upgrade; the resistance is divided by the multiplier.
    std::unique_ptr<MovementBehavior> CreateBehavior() const override;
};

} // namespace Kestova
