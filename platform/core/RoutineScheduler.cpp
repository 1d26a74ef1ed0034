/*
 * Takes routines from start to end: Start runs one up to its first wait, the two slot methods
 * resume those whose wait is over, and Collect frees the ended ones. Ending a routine only sets
 * flags, so a routine can stop itself or others while the list is being walked. Records and
 * coroutine frames are freed in Collect, which does nothing while runningDepth is above zero.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// Counts a walk over the records as running code for as long as the scope lasts, which holds
// Collect back.
struct SlotScope {
    int& depth;
    explicit SlotScope(int& d) : depth(d) { ++depth; }
    ~SlotScope() { --depth; }
};
} // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine)
{
    if (!routine.IsValid())
        return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::LogError("Routine couldn't be started because the game object '" + owner.gameObject().GetName() + "' is inactive.");
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    // The record sits behind a unique_ptr, so this reference and the promise's pointer stay valid
    // when records grows during the first resume.
    RoutineRecord& r = *record;
    r.id = nextId++;
    r.owner = &owner;
    r.root = routine.Release();
    r.current = r.root;
    r.root.promise().record = &r;
    records.push_back(std::move(record));
    Resume(r); // runs up to the first wait, as starting a routine does
    return {r.id};
}

void RoutineScheduler::Resume(RoutineRecord& r)
{
    r.running = true;
    // Cleared before resuming, so that a wait set during the resume is the one that remains
    // afterwards.
    r.wait = WaitKind::None;
    ++runningDepth;
    // Resumes the innermost routine; if it finishes, its parent goes on within this same call.
    r.current.resume();
    --runningDepth;
    r.running = false;
    if (!r.done && (r.failed || r.root.done()))
        r.done = true;
    if (r.done)
        NotifyEnded(r);
}

void RoutineScheduler::NotifyEnded(const RoutineRecord& ended)
{
    // Waiters go on in the routine slot after the one in which the awaited routine ended.
    for (auto& w : records)
        if (w->wait == WaitKind::OtherRoutine && w->other.id == ended.id)
            w->otherEndedInSlot = updateSlot;
}

void RoutineScheduler::MarkYield(RoutineRecord& r, WaitKind kind)
{
    Engine* engine = Engine::Current();
    r.wait = kind;
    r.yieldFrame = engine ? engine->frameCount : 0;
    // Zero never equals the number of a running end pass, as passes count from 1. A routine that
    // yields during the updates can thus resume in the next end pass, while one that yields inside
    // pass 5 waits for pass 6.
    r.yieldEndPass = inEndPass ? endPass : 0;
    r.predicate = nullptr;
    r.otherEndedInSlot = 0;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (!handle)
        return;
    for (auto& r : records)
        if (r->id == handle.id) {
            // The frame is not destroyed here, because the routine being stopped may be the one
            // that is running.
            if (!r->stopped && !r->done) {
                r->stopped = true;
                NotifyEnded(*r);
            }
            return;
        }
}

void RoutineScheduler::StopAll(const Behaviour& owner)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        RoutineRecord& r = *records[i];
        if (r.owner == &owner && !r.stopped && !r.done) {
            r.stopped = true;
            NotifyEnded(r);
        }
    }
}

const RoutineRecord* RoutineScheduler::Find(RoutineHandle handle) const
{
    for (const auto& r : records)
        if (r->id == handle.id)
            return r.get();
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    const RoutineRecord* r = Find(handle);
    return r && !r->done && !r->stopped;
}

int RoutineScheduler::ActiveCount() const
{
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) { return !r->done && !r->stopped; }));
}

void RoutineScheduler::ResumeUpdateSlot()
{
    Engine* engine = Engine::Current();
    const std::uint64_t frame = engine->frameCount;
    ++updateSlot;
    SlotScope slot(runningDepth); // predicates run game code too: no collection mid-walk
    const std::size_t n = records.size(); // routines started in this slot wait for the next frame
    // Walked by index, because a resumed routine may start others and make the vector reallocate.
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records[i];
        // A routine that yielded in frame 10 is looked at from frame 11 on, even if its deadline
        // has already passed.
        if (r.done || r.stopped || r.running || r.yieldFrame >= frame)
            continue;
        bool ready = false;
        switch (r.wait) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::ScaledSeconds: ready = engine->time >= r.deadline; break;
        case WaitKind::RealSeconds: ready = engine->realtimeSinceStartup() >= r.deadline; break;
        case WaitKind::Until: ready = !r.predicate || r.predicate(); break;
        case WaitKind::While: ready = !r.predicate || !r.predicate(); break;
        // If the awaited routine ends during slot 7, its waiter goes on in slot 8, wherever the
        // two stand in the list. Without the slot test the result would depend on their order.
        case WaitKind::OtherRoutine: ready = !IsRunning(r.other) && r.otherEndedInSlot < updateSlot; break;
        // End-of-frame waits land here and are left for the other slot.
        default: break;
        }
        // The predicate may have stopped this very routine.
        if (ready && !r.stopped)
            Resume(r);
    }
}

void RoutineScheduler::ResumeEndOfFrameSlot()
{
    ++endPass;
    inEndPass = true;
    SlotScope slot(runningDepth);
    // Routines started during this pass are appended past n, so they are not visited until a later
    // pass.
    const std::size_t n = records.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records[i];
        if (r.done || r.stopped || r.running || r.wait != WaitKind::EndOfFrame || r.yieldEndPass == endPass)
            continue;
        Resume(r);
    }
    inEndPass = false;
}

void RoutineScheduler::Collect()
{
    if (runningDepth > 0)
        return;
    // Dead records leave the list before a frame is destroyed, since destructors in the frame may
    // start or stop routines and so change records. The stable partition keeps the survivors in
    // the order they were started.
    std::vector<std::unique_ptr<RoutineRecord>> dead;
    auto it = std::stable_partition(records.begin(), records.end(), [](const auto& r) { return !(r->done || r->stopped); });
    std::move(it, records.end(), std::back_inserter(dead));
    records.erase(it, records.end());
    ++runningDepth; // a frame's destructors must not collect re-entrantly
    for (auto& r : dead)
        if (r->root)
            r->root.destroy();
    --runningDepth;
}

void RoutineScheduler::Clear()
{
    // When this is called from inside a running routine, Collect returns at once and the stopped
    // records stay until a later collection.
    for (auto& r : records)
        r->stopped = true;
    Collect();
}

} // namespace Platform
