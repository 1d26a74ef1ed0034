#include "app/VehiclePilot.h"

#include <algorithm>
#include <cmath>

#include "game/player/AirplaneMovementBehavior.h"
#include "game/player/CharacterMovementBehavior.h"
#include "game/player/PlaneMovementBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/WheelMovementBehavior.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace Kestova::VehiclePilot {

namespace {

// The highest ground under the line ahead of `from` over `reach` metres along `forward`, as a
// person sees the hills coming; -infinity when nothing is under it.
float HighestGroundAhead(const Platform::Rigidbody* body, Platform::Vector3 from, Platform::Vector3 forward, float reach)
{
    float highest = -Platform::Physics::Infinity;
    for (float d = 0.0f; d <= reach; d += 5.0f) {
        const Platform::Vector3 at = from + forward * d + Platform::Vector3(0.0f, 200.0f, 0.0f);
        Platform::RaycastHit hit;
        if (Platform::Physics::Raycast(at, {0.0f, -1.0f, 0.0f}, hit, 400.0f, Platform::Layers::DefaultRaycastLayers,
                                       Platform::QueryTriggerInteraction::Ignore, body))
            highest = std::max(highest, hit.point.y);
    }
    return highest;
}

} // namespace

Platform::Vector2 Stick(const PlayerController& player, float steer)
{
    const Platform::Rigidbody* body = player.GetRigidbody();
    const Platform::Vector3 v = body ? body->velocity() : Platform::Vector3(0.0f);
    const float speed = glm::length(v);
    if (const auto* airplane = dynamic_cast<const AirplaneMovementBehavior*>(player.ActiveBehavior())) {
        // With the engine running, hold the stick pulled to climb while there is speed to spare,
        // and let go as the speed sinks towards the stall. Gliding, let the nose fall to gather
        // speed and pull out of the dive once fast, so height is traded for distance in waves
        // instead of a stall. Course steering is gentle in the air: banking costs lift.
        const float stall = airplane->StallSpeed();
        float pull = 0.0f;
        if (!player.IsGrounded()) {
            if (airplane->Fuel() > 0.0f)
                pull = speed > stall * 1.9f && airplane->Pitch() < 22.0f ? -1.0f : 0.0f;
            else if (v.y < -0.08f * speed && speed > stall * 2.4f)
                pull = -0.6f;
        }
        return {steer * 0.5f, pull};
    }
    if (const auto* plane = dynamic_cast<const PlaneMovementBehavior*>(player.ActiveBehavior())) {
        // The simple plane keeps its speed along the nose and trades it for height: a person
        // climbs for the hill ahead in time, and otherwise sinks gently to gather speed for
        // the next one.
        Platform::Vector3 forward(v.x, 0.0f, v.z);
        if (glm::dot(forward, forward) < 1e-6f)
            forward = {0.0f, 0.0f, 1.0f};
        forward = glm::normalize(forward);
        const Platform::Vector3 at = body ? body->position() : Platform::Vector3(0.0f);
        const float ahead = HighestGroundAhead(body, at, forward, std::clamp(speed * 2.5f, 20.0f, 60.0f));
        const float wanted = ahead + 4.0f;
        // Degrees, positive nose down (the plane's own sign).
        const float target = at.y < wanted ? -std::clamp((wanted - at.y) * 4.0f, 8.0f, 40.0f) : std::clamp((at.y - wanted) * 1.5f, 0.0f, 12.0f);
        const float y = std::clamp((plane->CurrentPitch() - target) / 10.0f, -1.0f, 1.0f);
        return {steer * 0.5f, y};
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
