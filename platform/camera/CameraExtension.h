#pragma once
// A component beside a VirtualCamera that adjusts the camera's state after pipeline stages.
// Only enabled extensions are called.
#include "platform/camera/CameraStage.h"
#include "platform/camera/CameraStateData.h"
#include "platform/core/Behaviour.h"

namespace Platform {

class VirtualCamera;

class CameraExtension : public Behaviour {
public:
    // After each stage of every update of the camera on this object. deltaTime is -1 when the
    // previous state is not valid. The state is rebuilt from the camera's own settings each
    // update, so changes made here do not accumulate over frames.
    virtual void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage, CameraStateData& state,
                                           float deltaTime);
};

} // namespace Platform
