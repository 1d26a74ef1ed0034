#pragma once
// The simple plane: the stick pitches the body, the speed follows the nose.
#include "game/player/VehicleData.h"

namespace Kestova {

class PlaneVehicleData : public VehicleData {
public:
    PlaneVehicleData() { canFly = true; }

    float pitchSpeed = 60.0f;    // degrees/s, times the vehicle-efficiency multiplier
    float maxPitchAngle = 45.0f; // degrees
    bool invertPitch = false;

    std::unique_ptr<MovementBehavior> CreateBehavior() const override;
};

} // namespace Kestova
