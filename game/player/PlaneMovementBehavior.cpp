/*
 * Integrates the vertical stick into a clamped pitch each physics step, then turns both the body
 * and its velocity to that pitch, keeping yaw and speed.
 */
#include "game/player/PlaneMovementBehavior.h"

#include <algorithm>

#include "game/player/IVehicleHost.h"
#include "platform/core/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/Rigidbody.h"

namespace Kestova {

namespace QM = Platform::QuaternionMath;

void PlaneMovementBehavior::OnEnter(IVehicleHost& /*character*/) { currentPitch = 0.0f; }

void PlaneMovementBehavior::TickMovement(IVehicleHost& character)
{
    Platform::Rigidbody* body = character.GetRigidbody();
    if (!body || body->isKinematic())
        return;
    const float dt = Platform::Time::fixedDeltaTime();
    const float y = std::clamp(character.MoveValue().y, -1.0f, 1.0f);
    // Positive pitch is nose down, so stick up raises the nose unless inverted. At 60 degrees/s, a
    // 0.02 s step adds at most 1.2 degrees.
    currentPitch = std::clamp(currentPitch + dt * pitchSpeed * (invertPitch ? y : -y), -maxPitchAngle, maxPitchAngle);
    const float yaw = QM::EulerAngles(body->rotation()).y;
    const Platform::Quaternion rotation = QM::Euler(currentPitch, yaw, 0.0f);
    body->MoveRotation(rotation);
    body->SetAngularVelocity(Platform::Vector3(0.0f));
    // Uses the new rotation directly, so the velocity does not wait for the body to turn.
    body->SetVelocity(rotation * Platform::Vector3(0.0f, 0.0f, 1.0f) * glm::length(body->velocity()));
}

} // namespace Kestova
