/*
 * Latches on the first player contact: the flag, the collider and the visual switch together
 * through one setter, the object is marked dirty for the run reset, and then the subclass's effect
 * runs.
 */
#include "game/world/OneShotTrigger.h"

#include "game/core/RunStateController.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Kestova {

using namespace Platform;

void OneShotTrigger::Awake() { triggerCollider = gameObject().GetComponent<Collider>(); }

void OneShotTrigger::SetTriggeredState(bool value, bool animated)
{
    triggered = value;
    if (triggerCollider)
        triggerCollider->SetEnabled(!value);
    if (visual)
        SetVisualActive(*visual, !value, animated);
}

void OneShotTrigger::SetVisualActive(GameObject& v, bool active, bool) { v.SetActive(active); }

void OneShotTrigger::OnTriggerEnter(Collider& other)
{
    if (triggered)
        return;
    ICoursePlayer* player = ICoursePlayer::On(other);
    if (!player)
        return;
    // Set before the effect, so a second collider of the player entering afterwards stops at the
    // flag.
    SetTriggeredState(true, true);
    RunStateController::MarkDirty(this);
    OnTriggered(*player);
}

void OneShotTrigger::ResetState() { SetTriggeredState(false, false); }

} // namespace Kestova
