#pragma once
// Owns every started routine and resumes them in the engine's two routine slots: after the
// frame's updates, and at the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {

struct RoutineRecord {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root = nullptr;
    Routine::Handle current = nullptr; // innermost routine of the nested chain
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;
    std::function<bool()> predicate;
    RoutineHandle other;
    std::uint64_t otherEndedInSlot = 0; // update slot in which the awaited routine ended
    std::uint64_t yieldFrame = 0;
    std::uint64_t yieldEndPass = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool failed = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    int ActiveCount() const;

    void ResumeUpdateSlot();
    void ResumeEndOfFrameSlot();
    // Frees the frames of finished and stopped routines. Never while one of them runs.
    void Collect();
    void Clear();

    // Used by the awaitables.
    void MarkYield(RoutineRecord& record, WaitKind kind);
    std::uint64_t EndPassCounter() const { return endPass; }

private:
    void Resume(RoutineRecord& record);
    const RoutineRecord* Find(RoutineHandle handle) const;
    void NotifyEnded(const RoutineRecord& ended);

    std::vector<std::unique_ptr<RoutineRecord>> records;
    std::uint64_t nextId = 1;
    std::uint64_t endPass = 0;
    std::uint64_t updateSlot = 0;
    bool inEndPass = false;
    int runningDepth = 0;
};

} // namespace Platform
