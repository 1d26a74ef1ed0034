#include "app/VehiclePilot.h"

#include <algorithm>
#include <cmath>

#include "game/player/AirplaneMovementBehavior.h"
#include "game/player/CharacterMovementBehavior.h"
#include "game/player/PlaneMovementBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/WheelMovementBehavior.h"
#include "platform/physics/Rigidbody.h"

namespace Kestova::VehiclePilot {

Platform::Vector2 Stick(const PlayerController& player, float steer)
{
    const Platform::Rigidbody* body = player.GetRigidbody();
    const Platform::Vector3 v = body ? body->velocity() : Platform::Vector3(0.0f);
    const float speed = glm::length(v);
    if (const auto* airplane = dynamic_cast<const AirplaneMovementBehavior*>(player.ActiveBehavior())) {
        // Pull (stick down) while there is speed to trade for height and the nose is not high yet;
        // let go when slow, so the nose drops and the speed comes back. Course steering is kept
        // gentle in the air: banking costs lift.
        const float stall = airplane->StallSpeed();
        const bool fast = speed > stall * 2.2f;
        const bool sinking = v.y < -1.0f;
        const bool noseHigh = airplane->Pitch() > 18.0f;
        const float pull = player.IsGrounded() ? 0.0f : (fast && (sinking || !noseHigh) ? -1.0f : 0.0f);
        return {steer * 0.5f, pull};
    }
    if (dynamic_cast<const PlaneMovementBehavior*>(player.ActiveBehavior())) {
        // The simple plane keeps its speed along the nose: a person leaves the launch angle be
        // and only steers.
        return {steer * 0.5f, 0.0f};
    }
    // The sled's carve and the wheel's lean answer a small stick; a full one swings them across
    // the course and the course brake eats the speed.
    if (dynamic_cast<const CharacterMovementBehavior*>(player.ActiveBehavior()))
        return {steer * 0.3f, 0.0f};
    if (dynamic_cast<const WheelMovementBehavior*>(player.ActiveBehavior()))
        return {steer * 0.6f, 0.0f};
    return {steer, 0.0f};
}

} // namespace Kestova::VehiclePilot
