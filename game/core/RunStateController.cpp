#include "game/core/RunStateController.h"

namespace Kestova {

void RunStateController::MarkDirty(IRunStateObject* runStateObject)
{
    if (!runStateObject)
        return;
    auto it = indexOf.find(runStateObject);
    if (it != indexOf.end()) {
        Entry& known = dirtyObjects[it->second];
        // A destroyed object's entry is replaced: a new object at its address is a different one.
        if (!known.isEngineObject || known.engineObject)
            return;
        known = Entry{};
        known.object = runStateObject;
        if (auto* engineObject = dynamic_cast<Platform::Object*>(runStateObject)) {
            known.engineObject = engineObject;
            known.isEngineObject = true;
        }
        return;
    }
    Entry entry;
    entry.object = runStateObject;
    if (auto* engineObject = dynamic_cast<Platform::Object*>(runStateObject)) {
        entry.engineObject = engineObject;
        entry.isEngineObject = true;
    }
    indexOf.emplace(runStateObject, dirtyObjects.size());
    dirtyObjects.push_back(std::move(entry));
}

void RunStateController::ResetRun()
{
    std::vector<Entry> list;
    list.swap(dirtyObjects);
    indexOf.clear();
    for (auto& entry : list) {
        if (entry.isEngineObject && !entry.engineObject)
            continue;
        entry.object->ResetState();
    }
    // The list's storage is kept for the next run, so marking allocates only past the largest run.
    if (dirtyObjects.empty()) {
        list.clear();
        dirtyObjects.swap(list);
    }
}

} // namespace Kestova
