#pragma once
#include "game/player/MovementBehavior.h"
#include "game/player/VehicleData.h"

namespace Kestova {

// Only swaps the model (and the rider's visibility); the movement stays as it was.
class VisualOnlyVehicleData : public VehicleData {
public:
    std::unique_ptr<MovementBehavior> CreateBehavior() const override { return nullptr; }
};

} // namespace Kestova
