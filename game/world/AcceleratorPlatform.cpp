/*
 * Turns a player collider's entry into a speed gain, a sound and a course event; other colliders
 * are ignored.
 */
#include "game/world/AcceleratorPlatform.h"

#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/Transform.h"
#include "platform/services/SoundService.h"

namespace Kestova {

void AcceleratorPlatform::OnTriggerEnter(Platform::Collider& other)
{
    ICoursePlayer* player = ICoursePlayer::On(other);
    if (!player)
        return;
    player->AddSpeed(speedBoost);
    Platform::SoundService::PlaySound(EnterSound, 1.0f);
    CourseEvent e;
    e.kind = CourseEventKind::PlatformBoost;
    e.position = transform().position();
    // The value is a speed in m/s here, whereas a ramp's boost event carries an acceleration.
    e.value = speedBoost;
    CourseEvents::Raise(e);
}

} // namespace Kestova
