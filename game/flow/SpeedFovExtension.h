#pragma once
// Widens the lens of the virtual camera it sits on by a shared offset at the last pipeline stage.
// The camera rebuilds its state from its own lens every update, so the offset never accumulates.
#include "platform/camera/CameraExtension.h"

namespace Kestova {

class SpeedFovExtension : public Platform::CameraExtension {
public:
    static void SetOffset(float value) { offset = value; }
    static float Offset() { return offset; }

    void PostPipelineStageCallback(Platform::VirtualCamera& vcam, Platform::CameraStage stage,
                                   Platform::CameraStateData& state, float deltaTime) override;

private:
    static inline float offset = 0.0f; // degrees
};

} // namespace Kestova
