/*
 * Keeps one list of animated items per engine and steps them with scaled time. Join and Leave edit
 * the current engine's list, while FrameUpdate first copies the items that are due into a second
 * list and calls them from there.
 */
#include "game/core/FrameStepper.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

namespace {
// Only its address matters: it is the key the engine's stepper is stored and found under.
const char stepperKey = 0;
} // namespace

FrameStepper* FrameStepper::Find()
{
    Platform::Engine* engine = Platform::Engine::Current();
    return engine ? static_cast<FrameStepper*>(engine->FindOwnedSystem(&stepperKey)) : nullptr;
}

bool FrameStepper::Contains(const IFrameStepped* item) const
{
    return std::any_of(entries.begin(), entries.end(), [item](const Entry& e) { return e.item == item; });
}

FrameStepper* FrameStepper::FindOrMake()
{
    if (FrameStepper* found = Find())
        return found;
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine)
        return nullptr;
    auto made = std::make_unique<FrameStepper>();
    made->entries.reserve(ReservedSlots);
    made->pass.reserve(ReservedSlots);
    return static_cast<FrameStepper*>(&engine->AdoptSystem(&stepperKey, std::move(made)));
}

void FrameStepper::Prepare() { FindOrMake(); }

// The list holds a raw pointer, so an item must Leave before it is destroyed.
void FrameStepper::Join(IFrameStepped& item)
{
    FrameStepper* stepper = FindOrMake();
    if (!stepper)
        return;
    const Platform::TweenService* tweens = Platform::TweenService::Instance();
    // Joined inside the tween update of frame 100, an item is held for that frame and first steps
    // in 101.
    Entry entry{&item, Platform::Time::frameCount(), tweens && tweens->InUpdate()};
    for (Entry& e : stepper->entries)
        if (e.item == &item) {
            e = entry;
            return;
        }
    stepper->entries.push_back(entry);
}

void FrameStepper::Leave(IFrameStepped& item)
{
    if (FrameStepper* stepper = Find())
        std::erase_if(stepper->entries, [&item](const Entry& e) { return e.item == &item; });
}

void FrameStepper::FrameUpdate(float deltaTime, float)
{
    if (entries.empty())
        return;
    // A negative or NaN delta becomes 0: items are still called but do not advance.
    const double scaled = deltaTime > 0.0f ? deltaTime : 0.0;
    const std::uint64_t frame = Platform::Time::frameCount();
    pass.clear();
    for (Entry& e : entries) {
        if (e.held && e.heldFrame == frame)
            continue;
        e.held = false;
        pass.push_back(e.item);
    }
    // Steps may Join or Leave, which would upset a loop over entries itself. The check comes
    // before the call because an item that left may already be destroyed; one that joins now waits
    // for the next pass.
    for (IFrameStepped* item : pass)
        if (Contains(item)) // left during the pass
            item->FrameStep(scaled);
}

} // namespace Kestova
