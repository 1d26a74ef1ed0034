/*
 * Supplies the default track contacts: one per track point of the active model, dropped onto the
 * ground plane, or a single one at the ground point when the model has none. The count never
 * exceeds the caller's span.
 */
#include "game/player/MovementBehavior.h"

#include <algorithm>

#include "game/player/IVehicleHost.h"
#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/Transform.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/TerrainCollider.h"

namespace Kestova {

int MovementBehavior::GetTrackContacts(IVehicleHost& character, std::span<TrackContact> contacts)
{
    if (contacts.empty())
        return 0;
    const bool onTerrain = character.IsGrounded() && dynamic_cast<Platform::TerrainCollider*>(character.GroundCollider()) != nullptr;
    const VehicleVisualBehavior* visual = character.ActiveVisual();
    const float width = visual ? visual->trackWidth : 0.0f;
    const Platform::Vector3 groundPoint = character.GroundPoint();

    if (visual && !visual->trackPoints.empty()) {
        const std::size_t n = std::min(visual->trackPoints.size(), contacts.size());
        const Platform::Vector3 normal = Platform::VectorMath::Normalize(character.GroundNormal());
        // Plane through the ground point: a point's height above it is its dot with the normal
        // minus this offset. With normal (0, 1, 0), ground at y = 2 and a point at y = 2.3, the
        // contact moves down 0.3.
        const float planeOffset = glm::dot(normal, groundPoint);
        for (std::size_t i = 0; i < n; ++i) {
            const Platform::Transform* point = visual->trackPoints[i];
            const Platform::Vector3 p = point ? point->position() : groundPoint;
            contacts[i] = {p - normal * (glm::dot(normal, p) - planeOffset), onTerrain, width};
        }
        return static_cast<int>(n);
    }
    contacts[0] = {groundPoint, onTerrain, width};
    return 1;
}

} // namespace Kestova
