/*
 * Positions the camera at an offset from a damped copy of the follow target's position and leaves
 * the rotation as it came in. Each update picks the frame for the binding mode, eases it from the
 * previous one, then moves the tracked position along the axes of that eased frame. Both carry
 * over between updates, and a negative deltaTime or a lost target makes the next placement a snap.
 */
#include "platform/camera/Transposer.h"

#include "platform/camera/CameraMath.h"
#include "platform/camera/Damper.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"

namespace Platform {

namespace {
const Vector3 WorldUp(0.0f, 1.0f, 0.0f);

// Takes each angle the short way round: 350 degrees becomes -10, so damping turns the frame 10
// back instead of 350 forward.
Vector3 SignedEuler(Quaternion q)
{
    const Vector3 e = QuaternionMath::EulerAngles(q);
    return {Mathf::DeltaAngle(0.0f, e.x), Mathf::DeltaAngle(0.0f, e.y), Mathf::DeltaAngle(0.0f, e.z)};
}
} // namespace

Quaternion Transposer::TargetFrame(const Transform& target, Vector3 cameraPosition) const
{
    switch (bindingMode) {
    case BindingMode::LockToTargetOnAssign: return frameOnAssign;
    case BindingMode::LockToTargetWithWorldUp: return CameraMath::Heading(target.rotation());
    case BindingMode::LockToTargetNoRoll: {
        const Vector3 forward = target.rotation() * Vector3(0.0f, 0.0f, 1.0f);
        return QuaternionMath::LookRotation(forward, WorldUp);
    }
    case BindingMode::LockToTarget: return target.rotation();
    case BindingMode::WorldSpace: return QuaternionMath::Identity();
    case BindingMode::SimpleFollowWithWorldUp: {
        const Vector3 toTarget = target.position() - cameraPosition;
        const Vector3 flat(toTarget.x, 0.0f, toTarget.z);
        // A camera straight above or below the target has no horizontal bearing to normalise, so
        // the last frame is kept.
        if (VectorMath::SqrMagnitude(flat) < 1e-8f)
            return previousFrame;
        const Quaternion towards = QuaternionMath::LookRotation(VectorMath::Normalize(flat), WorldUp);
        // Turned so the offset's own bearing lands on the camera's current one: otherwise a
        // sideways offset carries the camera round a still target every frame.
        const Vector3 away(-followOffset.x, 0.0f, -followOffset.z);
        if (VectorMath::SqrMagnitude(away) < 1e-8f)
            return towards;
        // With followOffset (10, 0, 0) and the camera 10 along x from the target, both bearings
        // are -90 degrees and cancel to identity, so the offset leads back to where the camera
        // already is.
        return towards * QuaternionMath::Inverse(QuaternionMath::LookRotation(VectorMath::Normalize(away), WorldUp));
    }
    }
    return QuaternionMath::Identity();
}

void Transposer::MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime)
{
    const Transform* target = vcam.Follow();
    if (!target) {
        hasPrevious = false;
        assignedTarget = 0;
        return;
    }
    const bool damp = deltaTime >= 0.0f && hasPrevious;
    // Must run before TargetFrame, which returns this captured rotation in LockToTargetOnAssign.
    if (target->GetInstanceId() != assignedTarget || !damp) {
        frameOnAssign = target->rotation();
        assignedTarget = target->GetInstanceId();
    }
    const Vector3 targetPosition = target->position();
    Quaternion frame = TargetFrame(*target, state.position);

    if (damp) {
        const bool usesFullRotation =
            bindingMode == BindingMode::LockToTarget || bindingMode == BindingMode::LockToTargetNoRoll;
        const bool rotates = bindingMode != BindingMode::WorldSpace && bindingMode != BindingMode::LockToTargetOnAssign;
        if (rotates) {
            // Angular damping on the euler change of the frame, only on the axes the mode uses.
            const Vector3 times(usesFullRotation ? pitchDamping : 0.0f, yawDamping,
                                bindingMode == BindingMode::LockToTarget ? rollDamping : 0.0f);
            if (times.x > 0.0f || times.y > 0.0f || times.z > 0.0f) {
                // The change is relative to the previous frame, so its damped part is multiplied
                // on the right. An axis with a zero time passes through Damper whole and follows
                // at once.
                const Vector3 change = SignedEuler(QuaternionMath::Inverse(previousFrame) * frame);
                frame = QuaternionMath::Normalize(previousFrame * QuaternionMath::Euler(Damper::Damp(change, times, deltaTime)));
            }
        }
        Vector3 times = damping;
        if (bindingMode == BindingMode::SimpleFollowWithWorldUp)
            times.x = 0.0f;
        const Vector3 local = QuaternionMath::Inverse(frame) * (targetPosition - trackedPosition);
        trackedPosition += frame * Damper::Damp(local, times, deltaTime);
    } else {
        trackedPosition = targetPosition;
    }
    // Stores the eased frame, not the one the mode asked for, so the next update continues from
    // what was used.
    previousFrame = frame;
    hasPrevious = true;
    state.position = trackedPosition + frame * followOffset;
}

} // namespace Platform
