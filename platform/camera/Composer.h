#pragma once
// Aim that turns the camera so the look-at target (plus an offset in its local frame) sits in
// the dead zone of the screen, damped, and never outside the soft zone. Screen fractions have
// (0, 0) at the top-left and y growing downwards. The camera keeps world up (no roll).
#include "platform/camera/CameraPipelineComponent.h"

namespace Platform {

class Composer final : public CameraPipelineComponent {
public:
    Vector3 trackedObjectOffset{0.0f}; // world units in the look-at target's local frame
    float horizontalDamping = 0.5f;    // s
    float verticalDamping = 0.5f;      // s
    float screenX = 0.5f;              // screen fraction, 0 left .. 1 right
    float screenY = 0.5f;              // screen fraction, 0 top .. 1 bottom
    float deadZoneWidth = 0.0f;        // screen fraction
    float deadZoneHeight = 0.0f;       // screen fraction
    float softZoneWidth = 0.8f;        // screen fraction
    float softZoneHeight = 0.8f;       // screen fraction
    float biasX = 0.0f;                // -0.5..0.5, shifts the soft zone by bias * (soft - dead)
    float biasY = 0.0f;                // -0.5..0.5
    bool centerOnActivate = true;      // a snap puts the target at (screenX, screenY)

    CameraStage Stage() const override { return CameraStage::Aim; }
    void MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime) override;

    // The point aimed at in the last update (look-at target plus offset).
    Vector3 TrackedPoint() const { return trackedPoint; }

private:
    Vector3 trackedPoint{0.0f};
};

} // namespace Platform
