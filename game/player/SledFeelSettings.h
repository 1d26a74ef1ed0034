#pragma once
// How the sled steers, carves, follows its motion and shows it.
namespace Kestova {

struct SledFeelSettings {
    float steerResponse = 3.0f;        // 1/s the smoothed steering follows the stick
    float fullSteerSpeed = 15.0f;      // m/s flat speed of the full turn rate (<= 0: always full)
    float maxTurnRate = 28.0f;         // degrees/s of the velocity
    float maxSteerAngle = 20.0f;       // degrees of carving offset
    float steerAngleRate = 80.0f;      // degrees/s the offset builds on the ground
    float strafeDamping = 8.0f;        // 1/s the offset decays without input
    float airStrafeMultiplier = 0.5f;
    float cameraSteerFollow = 0.3f;    // share of the offset added to the camera yaw
    float maxYawAngle = 25.0f;         // degrees, visual
    float yawSharpness = 6.0f;         // 1/s
    float maxLeanAngle = 20.0f;        // degrees, visual
    float leanSharpness = 8.0f;        // 1/s
    float vehicleBankRatio = 0.4f;     // share of the lean the sled model banks
    float groundAlignSharpness = 12.0f; // 1/s
    float airPitchRate = 60.0f;        // degrees/s
};

} // namespace Kestova
