#include "game/core/RunStateController.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Kestova {

namespace {

std::size_t HashOf(const void* p)
{
    auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

} // namespace

RunStateController::Entry RunStateController::MakeEntry(IRunStateObject* object)
{
    Entry entry;
    entry.object = object;
    if (auto* engineObject = dynamic_cast<Platform::Object*>(object)) {
        entry.engineObject = engineObject;
        entry.isEngineObject = true;
    }
    return entry;
}

void RunStateController::Grow()
{
    slots.assign(slots.empty() ? 64 : slots.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < dirtyObjects.size(); ++i) {
        std::size_t s = HashOf(dirtyObjects[i].object) & mask;
        while (slots[s] != 0)
            s = (s + 1) & mask;
        slots[s] = i + 1;
    }
}

void RunStateController::MarkDirty(IRunStateObject* runStateObject)
{
    if (!runStateObject)
        return;
    if ((dirtyObjects.size() + 1) * 2 > slots.size())
        Grow();
    const std::size_t mask = slots.size() - 1;
    std::size_t s = HashOf(runStateObject) & mask;
    for (; slots[s] != 0; s = (s + 1) & mask) {
        Entry& known = dirtyObjects[slots[s] - 1];
        if (known.object != runStateObject)
            continue;
        // A destroyed object's entry is replaced: a new object at its address is a different one.
        if (known.isEngineObject && !known.engineObject)
            known = MakeEntry(runStateObject);
        return;
    }
    slots[s] = dirtyObjects.size() + 1;
    dirtyObjects.push_back(MakeEntry(runStateObject));
}

void RunStateController::ResetRun()
{
    // Reset from a list of its own: a reset may mark objects again, for the next run.
    std::vector<Entry> list = std::move(resetting);
    list.clear();
    list.swap(dirtyObjects);
    std::fill(slots.begin(), slots.end(), 0);
    for (auto& entry : list) {
        if (entry.isEngineObject && !entry.engineObject)
            continue;
        entry.object->ResetState();
    }
    list.clear();
    resetting = std::move(list);
}

} // namespace Kestova
