#pragma once
// A handle on one running case of the tween service. Cheap to copy; it holds a weak reference,
// so once the case is finished and removed every call is a harmless no-op, IsActive() reads
// false and so does IsCompleted(). The setters return the handle for chaining:
//   TweenCase fade = TweenService::DoFloat(1.0f, 0.0f, 0.3f, setAlpha).SetEase(Ease::InQuad);
// Set the delay right after creating the case: once it has started, a new delay has no effect.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace Platform {

class TweenCaseState;

class TweenCase {
public:
    TweenCase() = default;

    TweenCase SetEase(Ease ease);                   // default OutQuad
    TweenCase SetDelay(float seconds);              // before the first step; negatives read 0
    TweenCase SetUnscaledTime(bool unscaled);       // default false, true for delayed calls
    TweenCase OnComplete(std::function<void()> callback);
    TweenCase OnKill(std::function<void()> callback); // also after completing, when removed
    // Kills the case (without completing it) as soon as `isAlive` reads false, checked every
    // Update even while paused; for animations of objects that may be destroyed first.
    TweenCase LinkTo(std::function<bool()> isAlive);

    // complete = false stops at the current value. complete = true first jumps to the end value
    // (its update and OnComplete fire); a delayed call's own callback does not run then.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsCompleted() const;
    bool IsPaused() const;
    float Progress() const; // share of the duration elapsed after the delay, 0..1

private:
    friend class TweenService;
    explicit TweenCase(const std::shared_ptr<TweenCaseState>& state);
    // The case while its state still belongs to it (the service reuses removed states).
    std::shared_ptr<TweenCaseState> Live() const;
    std::weak_ptr<TweenCaseState> state;
    std::uint64_t generation = 0;
};

} // namespace Platform
