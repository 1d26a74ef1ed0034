#pragma once
// Course objects that changed in this run. Only they are reset, so a course with thousands of
// pickups costs nothing between runs.
#include <unordered_map>
#include <vector>

#include "game/core/IRunStateObject.h"
#include "platform/core/Object.h"

namespace Kestova {

class RunStateController {
public:
    // Adding an object twice keeps one entry. An engine object is held weakly: one destroyed
    // before the reset is skipped. A mark costs a hash look-up, however many objects are marked.
    static void MarkDirty(IRunStateObject* runStateObject);
    // Empties the set before the calls, so an object that marks itself again during its own
    // reset stays registered for the next one.
    static void ResetRun();
    static int DirtyCount() { return static_cast<int>(dirtyObjects.size()); }

private:
    struct Entry {
        IRunStateObject* object = nullptr;
        Platform::Ref<Platform::Object> engineObject; // empty for objects that are not engine objects
        bool isEngineObject = false;
    };
    static inline std::vector<Entry> dirtyObjects;
    static inline std::unordered_map<IRunStateObject*, std::size_t> indexOf; // into dirtyObjects
};

} // namespace Kestova
