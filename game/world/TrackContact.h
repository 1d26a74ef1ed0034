#pragma once
#include "platform/math/MathTypes.h"

namespace Kestova {

// One point where a track mark is drawn under the vehicle.
struct TrackContact {
    Platform::Vector3 Point{0.0f};
    bool IsOnTerrain = false; // the mark goes into the terrain's track map
    float Width = 0.0f;       // m
};

} // namespace Kestova
