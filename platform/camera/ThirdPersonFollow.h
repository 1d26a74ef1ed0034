#pragma once
// Body that holds the camera on a shoulder rig behind the follow target: shoulder offset in the
// target's heading frame, a vertical arm in the target's frame, then the camera distance back
// along the target's forward. The camera takes the target's rotation. Damping lags the rig
// behind the target's motion, measured in the heading frame.
#include "platform/camera/CameraPipelineComponent.h"

namespace Platform {

class ThirdPersonFollow final : public CameraPipelineComponent {
public:
    Vector3 shoulderOffset{0.5f, -0.4f, 0.0f}; // world units; x mirrored by cameraSide
    float verticalArmLength = 0.4f;           // world units, along the target's up
    float cameraSide = 1.0f;                  // 0 left shoulder .. 1 right shoulder
    float cameraDistance = 2.0f;              // world units behind the hand
    Vector3 damping{0.1f, 0.5f, 0.3f};        // s per heading axis (x side, y up, z distance)

    CameraStage Stage() const override { return CameraStage::Body; }
    void MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime) override;

private:
    Vector3 previousTargetPosition{0.0f};
    Vector3 dampingCorrection{0.0f}; // heading space
    bool hasPrevious = false;
};

} // namespace Platform
