#pragma once
// Course objects that changed in this run. Only they are reset, so a course with thousands of
// pickups costs nothing between runs.
#include <cstddef>
#include <vector>

#include "game/core/IRunStateObject.h"
#include "platform/core/Object.h"

namespace Kestova {

class RunStateController {
public:
    // Adding an object twice keeps one entry. An engine object is held weakly: one destroyed
    // before the reset is skipped. A mark costs one probe of an open-addressed table however many
    // objects are marked, and allocates only when a run marks more objects than any run before.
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
    static Entry MakeEntry(IRunStateObject* object);
    static void Grow();

    static inline std::vector<Entry> dirtyObjects; // in marking order
    static inline std::vector<Entry> resetting;    // the list being reset, kept for its storage
    // Open addressing on the object's address: each slot holds an index into dirtyObjects + 1,
    // 0 for an empty slot; at most half full.
    static inline std::vector<std::size_t> slots;
};

} // namespace Kestova
