#pragma once
// Internal to the tween service: the shared state of one case. The service owns it; TweenCase
// handles hold weak references, so a handle outlives its case safely.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace Platform {

class TweenService;

class TweenCaseState {
public:
    virtual ~TweenCaseState() = default;

    // One frame of progress: delay, start, value, completion, in the service's callback order.
    void Step(double deltaTime);
    // Kill(true) jumps to the end first: value and OnComplete, but no StepComplete.
    void Kill(bool complete);
    // OnKill, once.
    void NotifyKill();
    float Progress() const;

    TweenService* service = nullptr;
    std::function<void()> onComplete, onKill;
    std::function<bool()> link;      // when set and false, the case is killed before stepping
    std::uint64_t firstUpdate = 0;    // the service's update number from which the case runs
    double delay = 0.0;               // s
    double duration = 0.0;            // s
    double delayElapsed = 0.0;        // s
    double elapsed = 0.0;             // s, after the delay
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool paused = false;
    bool active = true;
    bool started = false;
    bool completed = false;
    bool killNotified = false;
    // The service keeps removed states for later cases of the same kind: a handle knows its case
    // by the generation it was given, bumped at each reuse.
    std::uint64_t generation = 0;
    int kind = 0;
    // Back to a new state (releasing every callback), keeping the kind, in a new generation.
    void Recycle();

protected:
    virtual void ResetToNew() { *this = TweenCaseState{}; }
    // Start-up after the delay: lazy start values are read here.
    virtual void Begin() {}
    // Applies the eased share of change and calls the per-step callback.
    virtual void Apply(float /*eased*/) {}
    // End of the (single) loop on a normal step; a delayed call runs its callback here.
    virtual void StepComplete() {}

private:
    void Retire();
};

// Logs the exception being handled as an engine-log warning; call only from a catch block.
void ReportCallbackException() noexcept;

// Safe mode: an exception from a callback is logged and swallowed, so one bad callback cannot
// stop the service. Returns false when it threw.
template <class F> bool Guarded(F&& f)
{
    try {
        f();
        return true;
    } catch (...) {
        ReportCallbackException();
        return false;
    }
}

inline void Invoke(const std::function<void()>& callback)
{
    if (callback)
        Guarded(callback);
}

} // namespace Platform
