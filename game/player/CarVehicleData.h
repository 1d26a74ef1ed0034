#pragma once
// The car: handling settings, base tyre grip and resistances, and the surfaces it reacts to.
#include <memory>
#include <vector>

#include "game/player/CarSettings.h"
#include "game/player/SurfaceSettings.h"
#include "game/player/VehicleData.h"

namespace Kestova {

class SurfaceDatabase;

class CarVehicleData : public VehicleData {
public:
    CarSettings settings;
    float grip = 0.8f;              // base tyre grip (sideways friction stiffness)
    float rollingResistance = 0.4f; // m/s^2 at full ground contact
    float drag = 0.003f;            // 1/m: deceleration = drag x speed^2
    std::shared_ptr<SurfaceDatabase> surfaceDatabase;
    std::vector<SurfaceSettings> surfaces;

    // Grip, resistance and drag come from the current car-upgrade stage when the level's
    // vehicle-efficiency upgrade is a car upgrade; resistance and drag are divided by the
    // vehicle-efficiency multiplier.
    std::unique_ptr<MovementBehavior> CreateBehavior() const override;
};

} // namespace Kestova
