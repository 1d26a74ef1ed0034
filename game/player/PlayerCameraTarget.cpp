/*
 * Keeps a separate target for the camera that follows the player's place and a smoothed yaw, but
 * never its pitch or roll. Outside a run the target rests on the player; while launched or
 * finished, a desired yaw is chosen, smoothed and applied with a pivot that stays calm when the
 * body tumbles. SetUp must have supplied the player and target before updates have any effect.
 */
#include "game/player/PlayerCameraTarget.h"

#include <algorithm>
#include <cmath>

#include "game/player/MovementBehavior.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/Rigidbody.h"

namespace Kestova {

using Platform::Vector3;
namespace Mathf = Platform::Mathf;
namespace QM = Platform::QuaternionMath;

namespace {
const Vector3 WorldUp{0.0f, 1.0f, 0.0f};
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
} // namespace

void PlayerCameraTarget::SetUp(PlayerController& owner)
{
    player = &owner;
    // A repeated SetUp keeps the existing target, so references to it stay valid.
    if (!target)
        target = &Platform::GameObject::Create("Camera Target", &transform())->transform();
}

Platform::Transform* PlayerCameraTarget::CameraTarget() const { return target ? target : &transform(); }

void PlayerCameraTarget::LateUpdate() { UpdateTarget(Platform::Time::deltaTime()); }

void PlayerCameraTarget::UpdateTarget(float deltaTime)
{
    const PlayerController* owner = player.Get();
    if (!target || !owner)
        return;
    const CharacterState state = owner->State();
    if (state != CharacterState::Launched && state != CharacterState::Finished) {
        target->SetLocalPosition(Vector3(0.0f));
        target->SetLocalRotation(QM::Identity());
        // Keeps the yaw matched to the body while waiting, so the camera does not swing round from
        // an old heading at launch.
        cameraYaw = QM::EulerAngles(transform().rotation()).y;
        cameraYawVelocity = 0.0f;
        return;
    }
    const Platform::Transform& self = transform();
    Platform::Rigidbody* body = owner->GetRigidbody();
    const MovementBehavior* behavior = owner->ActiveBehavior();
    const Vector3 f = Flat(self.forward());
    const Vector3 v = Flat(body ? body->velocity() : Vector3(0.0f));
    // Holding keeps the yaw as it is: it already carries the behaviour's offset, and adding the
    // offset again every frame would turn the camera for as long as the hold lasts.
    float desired = cameraYaw;
    bool heading = true;
    // The flat forward is used unless the behaviour prefers velocity or the nose is nearly
    // vertical, where its heading is unreliable. Velocity then decides if it is fast enough;
    // otherwise the yaw is held.
    if ((!behavior || !behavior->CameraHeadingFromVelocity()) && glm::dot(f, f) > CameraHeadingMinFlat)
        desired = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    else if (glm::dot(v, v) > CameraHeadingMinSpeed * CameraHeadingMinSpeed)
        desired = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
    else
        heading = false;
    if (behavior && heading)
        desired += behavior->CameraYawOffset();

    // A zero time step, as when paused, leaves the yaw and its velocity alone.
    if (deltaTime > 0.0f) {
        const float d = Mathf::DeltaAngle(cameraYaw, desired);
        // Keeps the soft zone wider than the dead zone, so the division below never has a zero
        // divisor.
        const float soft = std::max(cameraYawSoftZone, cameraYawDeadZone + 0.01f);
        float w = 0.0f;
        if (soft != cameraYawDeadZone) {
            const float t = Mathf::Clamp01((std::abs(d) - cameraYawDeadZone) / (soft - cameraYawDeadZone));
            // Eases the response in: with a dead zone of 2 and a soft zone of 6 degrees, an error
            // of 2 gives 0, 4 gives 0.5 and 6 gives 1, so small wobbles do not move the camera.
            w = t * t * (3.0f - 2.0f * t);
        }
        const float goal = cameraYaw + w * d;
        cameraYaw = Mathf::SmoothDampAngle(cameraYaw, goal, cameraYawVelocity, cameraYawSmoothTime, deltaTime);
    }

    const Vector3 position = self.position();
    Vector3 pivot = position;
    if (body) {
        const Vector3 com = body->centerOfMass();
        // The centre of mass in the world, lowered by its local height. A body spinning in the air
        // turns about that centre, so this point stays steady while the root circles it.
        pivot = self.TransformPoint(com) - WorldUp * com.y;
    }
    // 1 when upright, which follows the root itself, falling to 0 at the tumble limit, which
    // follows the pivot; the blend avoids a jump between them.
    const float t = Mathf::Clamp01((self.up().y - CameraTumbleUp) / (1.0f - CameraTumbleUp));
    target->SetPositionAndRotation(pivot + t * (position - pivot), QM::Euler(0.0f, cameraYaw, 0.0f));
}

Platform::Transform* PlayerCameraTarget::CrashCameraTarget() const
{
    const PlayerController* owner = player.Get();
    return owner ? owner->CrashCameraTarget() : CameraTarget();
}

} // namespace Kestova
