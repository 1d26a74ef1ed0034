#pragma once

namespace Kestova {

// The car's handling, read-only to the behaviour.
struct CarSettings {
    float mass = 1200.0f;              // kg, body mass
    float centerOfMassHeight = 0.45f;  // m, centre of mass = (0, this, 0) in the body frame
    float angularDrag = 0.3f;          // 1/s, angular damping of the body
    float suspensionTravel = 0.3f;     // m, suspension distance of every wheel
    float suspensionFrequency = 2.2f;  // Hz, natural frequency of each corner
    float suspensionDamping = 0.5f;    // damping ratio
    float wheelMass = 25.0f;           // kg per wheel collider
    float slidingGrip = 0.75f;         // sideways friction value after the slip peak
    float peakSlip = 0.25f;            // sideways slip at peak friction
    float maxSteerAngle = 35.0f;       // degrees, steering lock at standstill
    float steerFalloffSpeed = 15.0f;   // m/s at which the lock is halved
    float steerSpeed = 90.0f;          // degrees/s away from centre (scaled by the drift max)
    float centerSpeed = 150.0f;        // degrees/s back towards centre (scaled likewise)
    float steerGripUsage = 1.3f;       // share of the available grip normal steering may use
    float minTurnSpeed = 3.0f;         // m/s, floor of the speed in the grip limit (0.01 x this^2)
    float maxTurnRate = 30.0f;         // degrees/s, yaw-rate limit of the steering
    float fullTurnSpeed = 15.0f;       // m/s; below it the yaw-rate limit uses this speed
    float driftGripUsage = 1.3f;       // grip share allowed at full stick deflection
    float driftStickThreshold = 0.85f; // stick deflection where drift steering starts
    float steerYawAssist = 0.0f;       // rad/s^2, cap of the ground yaw assist; 0 = off
    float steerYawResponse = 6.0f;     // 1/s, gain of the yaw assist
    float surfaceBlendTime = 0.3f;     // s, time constant of the per-wheel surface blend
    float skidSlideSpeed = 1.5f;       // m/s sideways above which skid trails are drawn
    float dustFullSlide = 4.0f;        // m/s sideways giving full slide dust
    float dustFullSpeed = 15.0f;       // m/s giving full speed dust and full sparks
    bool allWheelTracks = false;       // front wheels also leave terrain tracks
    float airYawAcceleration = 6.0f;   // rad/s^2 at full input in the air
    float airYawDamping = 4.0f;        // 1/s air yaw damping with the input released
    float airMaxSpinRate = 3.0f;       // rad/s beyond which the input cannot spin further
    float airVelocityAlign = 0.0f;     // 1/s; in the air the flat velocity turns towards the heading
                                       // at this rate, so a yawed car lands rolling, not scrubbing
    float lowSpeedBrake = 0.0f;        // m/s^2 at full ground contact below lowSpeedBrakeSpeed; 0 = off.
                                       // A car coming to rest stops within seconds instead of
                                       // crawling where a slope balances its rolling resistance
    float lowSpeedBrakeSpeed = 2.5f;   // m/s; the brake is whole up to this speed and fades out to
                                       // nothing at twice it
    float airClearance = 1.4f;         // m; air control only with no ground this close below
    float flippedFailTime = 3.0f;      // s on the roof (or side) before the run ends
};

} // namespace Kestova
