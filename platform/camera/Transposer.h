#pragma once
// Body that keeps the camera at a fixed offset from the follow target, in a reference frame
// chosen by the binding mode, with per-axis position damping (in that frame) and optional
// angular damping of the frame.
#include <cstdint>

#include "platform/camera/CameraPipelineComponent.h"

namespace Platform {

class Transposer final : public CameraPipelineComponent {
public:
    enum class BindingMode {
        LockToTargetOnAssign,    // target rotation captured when the target is assigned or the camera snaps
        LockToTargetWithWorldUp, // target yaw only
        LockToTargetNoRoll,      // target forward with world up
        LockToTarget,            // full target rotation
        WorldSpace,              // identity
        SimpleFollowWithWorldUp, // yaw of the camera-to-target direction; x damping ignored
    };

    Vector3 followOffset{0.0f, 0.0f, -10.0f}; // world units in the binding frame
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    Vector3 damping{1.0f, 1.0f, 1.0f}; // s per axis of the binding frame
    float pitchDamping = 0.0f;         // s
    float yawDamping = 0.0f;           // s
    float rollDamping = 0.0f;          // s

    CameraStage Stage() const override { return CameraStage::Body; }
    void MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime) override;

    // The frame the offset is expressed in after the last update.
    Quaternion ReferenceFrame() const { return previousFrame; }

private:
    Quaternion TargetFrame(const Transform& target, Vector3 cameraPosition) const;

    Vector3 trackedPosition{0.0f}; // damped target position
    Quaternion previousFrame{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion frameOnAssign{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t assignedTarget = 0; // instance id of the target the frame was captured for
    bool hasPrevious = false;
};

} // namespace Platform
