#pragma once
// The point the run camera follows: a child of the player that sits at the body's origin while
// upright and at the centre-of-mass pivot while tumbling, turned only by a smoothed yaw that
// ignores small heading changes. Updated after every per-frame update.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class PlayerController;

class PlayerCameraTarget : public Platform::Behaviour {
public:
    static constexpr float CameraHeadingMinFlat = 0.3f;  // squared flat forward length for a body heading
    static constexpr float CameraHeadingMinSpeed = 2.0f; // m/s flat speed for a velocity heading
    static constexpr float CameraTumbleUp = 0.3f;        // up.y at or below which the target sits at the pivot

    float cameraYawSmoothTime = 0.4f; // s
    float cameraYawDeadZone = 5.0f;   // degrees ignored
    float cameraYawSoftZone = 20.0f;  // degrees followed fully

    // Done by the player as it is created: the "Camera Target" child.
    void SetUp(PlayerController& player);
    void LateUpdate() override;
    // The step with an explicit frame time (LateUpdate uses the frame's).
    void UpdateTarget(float deltaTime);

    // The "Camera Target" child, or the player's own transform without one.
    Platform::Transform* CameraTarget() const;
    // The thrown rider's camera target when the player has an ejection, else CameraTarget.
    Platform::Transform* CrashCameraTarget() const;
    float CameraYaw() const { return cameraYaw; }

private:
    Platform::Ref<PlayerController> player;
    Platform::Transform* target = nullptr; // a child of the player
    float cameraYaw = 0.0f;
    float cameraYawVelocity = 0.0f;
};

} // namespace Kestova
