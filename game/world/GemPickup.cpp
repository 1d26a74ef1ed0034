/*
 * Keeps a gem disabled and out of the idle motion until its chunk activates, and on collection
 * plays the sound, credits the amount and raises the event.
 */
#include "game/world/GemPickup.h"

#include "economy/CurrencyController.h"
#include "game/world/CourseEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

void GemPickup::Awake()
{
    Pickup::Awake();
    SetEnabled(false);
}

void GemPickup::OnChunkActivated()
{
    chunkActive = true;
    SetEnabled(true);
    JoinIdleMotion();
}

void GemPickup::OnChunkDeactivated()
{
    chunkActive = false;
    SetEnabled(false);
    LeaveIdleMotion();
}

void GemPickup::OnCollected(ICoursePlayer&)
{
    SoundService::PlaySound(GemSound, 1.0f);
    CurrencyController::Add(CurrencyType::Gems, amount);
    CourseEvent e;
    e.kind = CourseEventKind::GemTaken;
    e.position = transform().position();
    e.amount = amount;
    e.oneTime = IsOneTime();
    // Raised last, so listeners run after the currency call; they get the position and amount by
    // value in the event.
    CourseEvents::Raise(e);
}

} // namespace Kestova
