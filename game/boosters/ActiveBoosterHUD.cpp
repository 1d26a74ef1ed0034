/*
 * Turns the controller's activated and deactivated events into slot assignments. Init hides the
 * slots and subscribes; an activation then reuses the booster's slot or takes the first unassigned
 * one, and a deactivation hides the slot and drops the pair. activeSlots is the record of which
 * slot is taken, so a slot's own visibility is not consulted.
 */
#include "game/boosters/ActiveBoosterHUD.h"

#include <algorithm>

#include "game/boosters/ActiveBoosterSlot.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterController.h"
#include "platform/log/Log.h"

namespace Kestova {

void ActiveBoosterHUD::Init(UIPage&)
{
    for (ActiveBoosterSlot* slot : slots)
        if (slot)
            slot->Hide();
    activeSlots.clear();
    activeSlots.reserve(slots.size());
    // Init can run again without adding the handlers a second time, which would run each of them
    // twice per event.
    if (!subscribed) {
        BoosterController::OnBoosterActivated().Add(this, &ActiveBoosterHUD::OnBoosterActivated);
        BoosterController::OnBoosterDeactivated().Add(this, &ActiveBoosterHUD::OnBoosterDeactivated);
        subscribed = true;
    }
}

void ActiveBoosterHUD::OnDestroy()
{
    if (!subscribed)
        return;
    // The events are static and outlive this object, so its handlers have to come off before it
    // goes.
    BoosterController::OnBoosterActivated().RemoveAll(this);
    BoosterController::OnBoosterDeactivated().RemoveAll(this);
    subscribed = false;
}

ActiveBoosterSlot* ActiveBoosterHUD::SlotOf(const Booster& booster) const
{
    for (const auto& [shown, slot] : activeSlots)
        if (shown == &booster)
            return slot;
    return nullptr;
}

void ActiveBoosterHUD::OnBoosterActivated(Booster& booster, float duration)
{
    if (booster.Type() == BoosterType::Instant)
        return;
    // A refresh raises the same event, so the booster may already hold a slot; Show then restarts
    // its fill.
    ActiveBoosterSlot* slot = SlotOf(booster);
    if (!slot) {
        for (ActiveBoosterSlot* candidate : slots)
            if (candidate && std::none_of(activeSlots.begin(), activeSlots.end(), [&](const auto& a) { return a.second == candidate; })) {
                slot = candidate;
                break;
            }
        if (!slot) {
            Platform::Debug::LogWarning(
                "[ActiveBoosterHUD]: No free slot for a newly activated booster \xE2\x80\x94 add another slot in the Inspector.");
            return;
        }
        activeSlots.emplace_back(&booster, slot);
    }
    slot->Show(booster.Icon(), duration);
}

void ActiveBoosterHUD::OnBoosterDeactivated(Booster& booster)
{
    auto it = std::find_if(activeSlots.begin(), activeSlots.end(), [&](const auto& a) { return a.first == &booster; });
    if (it == activeSlots.end())
        return;
    if (it->second)
        it->second->Hide();
    activeSlots.erase(it);
}

} // namespace Kestova
