/*
 * Fails the run of a launched player without flight on entering the trigger, raising the course
 * event before the failure.
 */
#include "game/world/Chasm.h"

#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Kestova {

void Chasm::Awake()
{
    // Sets the trigger flag here because the failure hangs on OnTriggerEnter.
    if (auto* own = gameObject().GetComponent<Platform::Collider>())
        own->SetIsTrigger(true);
}

void Chasm::OnTriggerEnter(Platform::Collider& other)
{
    ICoursePlayer* player = ICoursePlayer::On(other);
    if (!player || player->CanFly() || !player->IsLaunched())
        return;
    CourseEvent e;
    e.kind = CourseEventKind::ChasmFailed;
    e.position = player->CoursePosition();
    CourseEvents::Raise(e);
    player->Fail();
}

} // namespace Kestova
