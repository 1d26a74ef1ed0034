#pragma once
// The authored points of a vehicle model: seat, spinning parts, rope attachment, track and boost
// points.
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class RopePointBehavior;

class VehicleVisualBehavior : public Platform::Behaviour {
public:
    Platform::Transform* seat = nullptr;       // where the rider sits
    Platform::Transform* spinRoot = nullptr;   // spins with a rolling wheel
    Platform::Transform* propeller = nullptr;  // spins on a plane
    RopePointBehavior* ropePoint = nullptr;    // launcher rope attachment of this model
    std::vector<Platform::Transform*> trackPoints;
    float trackWidth = 0.0f;                   // m, width of each track
    std::vector<Platform::Transform*> boostPoints;

    Platform::Transform* Seat() const { return seat; }
    Platform::Transform* SpinRoot() const { return spinRoot; }
    Platform::Transform* Propeller() const { return propeller; }
    RopePointBehavior* RopePoint() const { return ropePoint; }
    const std::vector<Platform::Transform*>& TrackPoints() const { return trackPoints; }
    float TrackWidth() const { return trackWidth; }
    // Booster flames go to the track points when the model has no boost points of its own.
    const std::vector<Platform::Transform*>& BoostPoints() const { return boostPoints.empty() ? trackPoints : boostPoints; }
};

} // namespace Kestova
