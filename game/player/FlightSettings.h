#pragma once
// The airplane's authored flight model: lift, pitch, stall, idle nose drop, bank and turn,
// induced drag, weight, engine and the crash limits.
namespace Kestova {

struct FlightSettings {
    float fullLiftSpeedRatio = 1.4f;    // x stall speed: nose speed giving full lift
    float pitchRate = 70.0f;            // degrees/s at full input and full control
    float stallControl = 0.3f;          // share of pitch control left without lift
    float maxPitchAngle = 60.0f;        // degrees
    float hammerheadRate = 60.0f;       // degrees/s a stalled nose falls towards the flight path
    float stallDiveAngle = -60.0f;      // degrees the stalled nose falls at least to
    float slowPitchLimit = -15.0f;      // degrees: pitch-up limit when slow and without throttle
    float fullPitchSpeedRatio = 2.5f;   // x stall speed where the limit reaches maxPitchAngle
    float slowNoseDrop = 20.0f;         // degrees/s a nose above the limit is lowered
    float idleNoseDropRate = 8.0f;      // degrees/s without throttle
    float idleDiveAngle = -35.0f;       // degrees
    float idleFullDropSpeedRatio = 2.0f; // x stall speed: at or below, the idle drop is full
    float idleNoDropSpeedRatio = 4.0f;  // x stall speed: at or above, no speed-based idle drop
    float idleCommitAngle = -8.0f;      // degrees: from here down the idle drop is full at any speed
    float pullBrake = 5.0f;             // m/s^2 lost pulling up slowly without throttle
    float maxBankAngle = 40.0f;         // degrees
    float bankTime = 0.2f;              // s smoothing while steering
    float bankReturnTime = 0.8f;        // s smoothing when released, and on the ground
    float maxTurnRate = 30.0f;          // degrees/s
    float fullTurnSpeed = 15.0f;        // m/s giving full turn authority
    float minTurnSpeed = 6.0f;          // m/s below which there is none
    float slowBankShare = 0.2f;         // share of the bank shown without turn authority
    float inducedDrag = 0.17f;          // s
    float weight = 1.8f;                // x gravity along the flight path
    float maxDiveAcceleration = 10.0f;  // m/s^2 giving the full dive effect
    float engineThrust = 4.0f;          // m/s^2 at full throttle
    float engineSpoolTime = 0.6f;       // s
    float propellerSpeed = 1500.0f;     // degrees/s at full throttle
    float windmillRate = 12.0f;         // degrees per metre of airspeed without throttle
    float groundFriction = 3.0f;        // m/s^2 on the ground
    float maxLandingSinkSpeed = 4.0f;   // m/s into the ground above which a touchdown crashes
    float crashImpactSpeed = 6.0f;      // m/s into a steep surface above which the plane crashes
};

} // namespace Kestova
