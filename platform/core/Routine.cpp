/*
 * Connects coroutine frames to the scheduler through the RoutineRecord held in each promise. An
 * awaitable writes its wait into that record and suspends, and the scheduler resumes it later.
 * Nested routines share one record and pass control to each other directly, with current naming
 * the innermost one.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (handle)
        handle.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept
{
    RoutineRecord* record = parent.promise().record;
    child.promise().record = record;
    child.promise().parent = parent;
    if (record)
        record->current = child;
    return child; // the nested routine runs at once, up to its first wait
}

// The awaiter lives in the parent's frame, so destroying a suspended parent destroys its child
// too, and so on down the chain. The scheduler therefore has to destroy only the root.
Routine::NestedAwaiter::~NestedAwaiter()
{
    if (child)
        child.destroy();
}

std::coroutine_handle<> FinalAwaiter::await_suspend(Routine::Handle finished) noexcept
{
    auto& promise = finished.promise();
    RoutineRecord* record = promise.record;
    // After an exception the parent is not resumed: failed is set on the shared record, so the
    // whole chain ends here.
    if (promise.parent && record && !record->failed) {
        record->current = promise.parent;
        return promise.parent;
    }
    if (record)
        record->done = true;
    // Control goes back to the scheduler's resume call.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception()
{
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a routine: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a routine");
    }
    if (record)
        record->failed = true;
}

namespace {
RoutineRecord& RecordOf(Routine::Handle h) { return *h.promise().record; }
Engine& E() { return *Engine::Current(); }
} // namespace

void WaitForNextFrame::await_suspend(Routine::Handle h) const { E().Routines().MarkYield(RecordOf(h), WaitKind::NextFrame); }

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { E().Routines().MarkYield(RecordOf(h), WaitKind::EndOfFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    RoutineRecord& r = RecordOf(h);
    E().Routines().MarkYield(r, WaitKind::ScaledSeconds);
    // At time 10.0 a wait of 0.5 seconds gives a deadline of 10.5.
    r.deadline = E().time + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    RoutineRecord& r = RecordOf(h);
    E().Routines().MarkYield(r, WaitKind::RealSeconds);
    r.deadline = E().realtimeSinceStartup() + static_cast<double>(seconds);
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    RoutineRecord& r = RecordOf(h);
    E().Routines().MarkYield(r, WaitKind::Until);
    // Stored after MarkYield, which clears the predicate.
    r.predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h)
{
    RoutineRecord& r = RecordOf(h);
    E().Routines().MarkYield(r, WaitKind::While);
    r.predicate = std::move(predicate);
}

bool WaitForRoutine::await_ready() const noexcept
{
    Engine* engine = Engine::Current();
    // A finished, stopped or unknown routine, or an empty handle, counts as not running, so the
    // caller goes on without suspending.
    return !engine || !engine->Routines().IsRunning(other);
}

void WaitForRoutine::await_suspend(Routine::Handle h) const
{
    RoutineRecord& r = RecordOf(h);
    E().Routines().MarkYield(r, WaitKind::OtherRoutine);
    r.other = other;
}

} // namespace Platform
