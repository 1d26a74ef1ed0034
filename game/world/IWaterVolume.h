#pragma once

namespace Kestova {

// What the player needs from a body of water it falls into.
class IWaterVolume {
public:
    virtual ~IWaterVolume() = default;
    virtual float SurfaceHeight() const = 0; // world y of the surface, m
    virtual float Drag() const = 0;          // 1/s, how fast the velocity approaches the sink velocity
    virtual float SinkSpeed() const = 0;     // m/s downwards
    virtual float FinishDelay() const = 0;   // s of game time from the splash to the end of the run
};

} // namespace Kestova
