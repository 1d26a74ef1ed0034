#pragma once
// Routines: C++20 coroutines stepped by the engine once per frame, started on a behaviour.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartRoutine(Blink());
//
// A routine can wait for the next frame, the end of the frame, scaled or real seconds, a
// condition, or another routine (co_await a Routine runs it nested; co_await WaitForRoutine(h)
// waits for one started separately). Never capture locals by reference in a coroutine lambda.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace Platform {

class Behaviour;
struct RoutineRecord;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool IsValid() const { return handle != nullptr; }
    Handle Release()
    {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

    // co_await on a Routine runs it nested; the caller resumes right after it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
        ~NestedAwaiter();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle = nullptr;
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle finished) noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineRecord* record = nullptr;
    Handle parent = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// Identifies one started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, While, OtherRoutine };

// Base of the awaitables: each one fills in the record's wait and suspends.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct WaitForNextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
// Scaled game time: never completes while the time scale is 0.
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h);
};
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h);
};
struct WaitForRoutine : WaitBase {
    explicit WaitForRoutine(RoutineHandle h) : other(h) {}
    RoutineHandle other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
};

} // namespace Platform
