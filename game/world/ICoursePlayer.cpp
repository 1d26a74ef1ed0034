/*
 * Finds the player behind a collider through a component lookup by interface type.
 */
#include "game/world/ICoursePlayer.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Kestova {

ICoursePlayer* ICoursePlayer::On(const Platform::Collider& collider) { return collider.gameObject().GetComponent<ICoursePlayer>(); }

} // namespace Kestova
