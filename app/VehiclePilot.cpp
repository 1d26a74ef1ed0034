#include "app/VehiclePilot.h"

#include <algorithm>
#include <cmath>

#include "game/player/AirplaneMovementBehavior.h"
#include "game/player/PlaneMovementBehavior.h"
#include "game/player/PlayerController.h"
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
        // Nose up (stick up) when diving fast, down when climbing slow: a long shallow glide.
        const float climb = speed > 0.1f ? v.y / speed : 0.0f;
        const float wantClimb = speed > 20.0f ? -0.05f : -0.2f;
        return {steer * 0.5f, std::clamp((wantClimb - climb) * 4.0f, -1.0f, 1.0f)};
    }
    return {steer, 0.0f};
}

} // namespace Kestova::VehiclePilot
