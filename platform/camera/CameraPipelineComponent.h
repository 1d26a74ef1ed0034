#pragma once
// A body (positions the camera) or aim (rotates it) stage owned by a virtual camera.
#include "platform/camera/CameraStage.h"
#include "platform/camera/CameraStateData.h"

namespace Platform {

class Transform;
class VirtualCamera;

class CameraPipelineComponent {
public:
    virtual ~CameraPipelineComponent() = default;
    virtual CameraStage Stage() const = 0;
    // Writes this stage's part of the state. deltaTime < 0 means the previous state is not
    // valid: snap to the goal without damping and forget any remembered motion.
    virtual void MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime) = 0;
};

} // namespace Platform
