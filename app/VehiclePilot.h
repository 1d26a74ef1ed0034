#pragma once
// How a person flies and rides the vehicles beyond the car, as a stick position: the left/right
// part is the autoplayer's course steering (the sled carves with it, the wheel leans with it);
// the flyers add the vertical part: the airplane is held pulled up while it is fast enough to
// climb and released before it stalls, the simple plane is kept near level flight.
#include "platform/math/MathTypes.h"

namespace Kestova {

class PlayerController;

namespace VehiclePilot {

// The stick (x, y), each in -1..1, for the player's vehicle given the course steering `steer`.
Platform::Vector2 Stick(const PlayerController& player, float steer);

} // namespace VehiclePilot

} // namespace Kestova
