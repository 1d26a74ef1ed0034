#pragma once
// The rolling wheel's handling: inertia, drag, lean steering, bounce, wobble and the topple.
namespace Kestova {

struct WheelSettings {
    float radius = 0.5f;            // m at model scale 1
    float inertiaFactor = 0.5f;     // rotational inertia relative to a point mass
    float airDrag = 0.002f;         // 1/m: deceleration = airDrag x speed^2
    float maxLeanAngle = 25.0f;     // degrees at full steering
    float leanResponse = 90.0f;     // degrees/s
    float maxTurnRate = 30.0f;      // degrees/s at full lean and full speed
    float fullTurnSpeed = 15.0f;    // m/s
    float minTurnSpeed = 4.0f;      // m/s floor of the falling wheel's turn
    float bounciness = 0.4f;        // share of the landing speed returned
    float minBounceSpeed = 3.0f;    // m/s
    float wobbleAngle = 15.0f;      // degrees at standstill
    float wobbleFrequency = 2.5f;   // Hz
    float fallSpeedRatio = 0.5f;    // falls below minStableSpeed x this
    float fallAcceleration = 3000.0f; // degrees/s^2 (x sine of the tilt)
    float fallBounce = 0.45f;
    float fallSettleTime = 0.35f;   // s lying flat before the run fails
    float fallLift = 0.2f;          // m when lying flat, times the model scale
    float fallBrake = 4.0f;         // m/s^2 while falling on the ground
};

} // namespace Kestova
