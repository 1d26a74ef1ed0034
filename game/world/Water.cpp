/*
 * Turns the object's collider into a trigger on waking, then hands each course player that enters
 * it to that player's own water handling.
 */
#include "game/world/Water.h"

#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace Kestova {

void Water::Awake()
{
    waterCollider = gameObject().GetComponent<Platform::Collider>();
    if (waterCollider)
        waterCollider->SetIsTrigger(true);
}

float Water::SurfaceHeight() const
{
    // Also taken before Awake has run, since the collider is looked up there.
    if (!waterCollider)
        return transform().position().y;
    const Platform::Bounds b = waterCollider->bounds();
    return b.center.y + b.extents.y;
}

void Water::OnTriggerEnter(Platform::Collider& other)
{
    ICoursePlayer* player = ICoursePlayer::On(other);
    if (!player)
        return;
    // A player that is not launched still enters the water, but without the event.
    if (player->IsLaunched()) {
        CourseEvent e;
        e.kind = CourseEventKind::WaterEntered;
        e.position = player->CoursePosition();
        CourseEvents::Raise(e);
    }
    player->EnterWater(*this);
}

} // namespace Kestova
