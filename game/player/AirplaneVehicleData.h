#pragma once
// The airplane: its flight model and the four values its upgrade line sets.
#include "game/player/FlightSettings.h"
#include "game/player/VehicleData.h"

namespace Kestova {

class AirplaneVehicleData : public VehicleData {
public:
    AirplaneVehicleData() { canFly = true; }

    FlightSettings settings;
    float drag = 0.004f;        // 1/m: deceleration = drag x speed^2
    float stallSpeed = 6.0f;    // m/s along the nose below which there is no lift
    float liftResponse = 2.5f;  // rad/s the motion turns towards the nose at full lift
    float fuel = 4.0f;          // s of engine

    // The four values come from the current plane-upgrade stage when the level's
    // vehicle-efficiency upgrade is a plane upgrade; drag is divided by the multiplier.
    std::unique_ptr<MovementBehavior> CreateBehavior() const override;
};

} // namespace Kestova
