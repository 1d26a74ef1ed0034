/*
 * Places the camera by chaining pivots from the follow target: shoulder, hand, then back along the
 * view. The lag is one vector carried between updates, which takes in the target's motion and
 * decays through Damper. A negative deltaTime or a missing previous position clears it.
 */
#include "platform/camera/ThirdPersonFollow.h"

#include "platform/camera/CameraMath.h"
#include "platform/camera/Damper.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"

namespace Platform {

void ThirdPersonFollow::MutateCameraState(VirtualCamera& vcam, CameraStateData& state, float deltaTime)
{
    const Transform* target = vcam.Follow();
    if (!target) {
        // Frozen where it is; a later target starts with a snap.
        hasPrevious = false;
        return;
    }
    const Vector3 targetPosition = target->position();
    const Quaternion rotation = target->rotation();
    const Quaternion heading = CameraMath::Heading(rotation);

    if (deltaTime >= 0.0f && hasPrevious) {
        // The target's step is added backwards, so the rig first stays behind: a step of 1 forward
        // puts -1 in z, which stretches a cameraDistance of 2 to 3 before the decay.
        dampingCorrection += QuaternionMath::Inverse(heading) * (previousTargetPosition - targetPosition);
        dampingCorrection -= Damper::Damp(dampingCorrection, damping, deltaTime);
    } else {
        dampingCorrection = Vector3(0.0f);
    }
    previousTargetPosition = targetPosition;
    hasPrevious = true;

    const float shoulderX = Mathf::Lerp(-shoulderOffset.x, shoulderOffset.x, cameraSide) + dampingCorrection.x;
    const Vector3 shoulder =
        targetPosition + heading * Vector3(shoulderX, shoulderOffset.y + dampingCorrection.y, shoulderOffset.z);
    const Vector3 hand = shoulder + rotation * Vector3(0.0f, verticalArmLength, 0.0f);
    const Vector3 forward = rotation * Vector3(0.0f, 0.0f, 1.0f);
    state.position = hand - forward * (cameraDistance - dampingCorrection.z);
    state.rotation = rotation;
}

} // namespace Platform
