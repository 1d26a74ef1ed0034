/*
 * Collects objects through MarkDirty during a run and calls ResetState on them in the order they
 * were marked when ResetRun is called.
 */
#include "game/flow/RunStateController.h"

#include <algorithm>

namespace Kestova {

void RunStateController::MarkDirty(IRunStateObject* runStateObject)
{
    if (!runStateObject)
        return;
    // A destroyed object's entry goes first: a new object at its address is a different one.
    std::erase_if(dirtyObjects, [](const Entry& e) { return e.isEngineObject && !e.engineObject; });
    bool known = std::any_of(dirtyObjects.begin(), dirtyObjects.end(),
                             [&](const Entry& e) { return e.object == runStateObject; });
    if (known)
        return;
    Entry entry;
    entry.object = runStateObject;
    // Other objects are held by bare pointer only, so they must live until the next reset.
    if (auto* engineObject = dynamic_cast<Platform::Object*>(runStateObject)) {
        entry.engineObject = engineObject;
        entry.isEngineObject = true;
    }
    dirtyObjects.push_back(std::move(entry));
}

void RunStateController::ResetRun()
{
    std::vector<Entry> list;
    list.swap(dirtyObjects);
    for (auto& entry : list) {
        // Tested inside the loop, since one object's ResetState may destroy another later in the
        // list.
        if (entry.isEngineObject && !entry.engineObject)
            continue;
        entry.object->ResetState();
    }
}

} // namespace Kestova
