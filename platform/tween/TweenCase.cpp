/*
 * Forwards each handle call to the shared case state after locking the weak reference, so a call
 * on an empty or expired handle changes nothing and queries fall back to false or 0. The setters
 * and Pause/Play only store values for TweenCaseState::Step to read later; Kill acts at once.
 */
#include "platform/tween/TweenCase.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/tween/TweenCaseState.h"

namespace Platform {

TweenCase TweenCase::SetEase(Ease ease)
{
    // Step reads the ease on every frame, so changing it mid-run takes effect at the next step and
    // can make the value jump.
    if (auto s = state.lock())
        s->ease = ease;
    return *this;
}

TweenCase TweenCase::SetDelay(float seconds)
{
    auto s = state.lock();
    if (!s)
        return *this;
    // Written as a negated >= so that NaN, which fails every comparison, is caught along with
    // negatives.
    if (!(seconds >= 0.0f)) {
        Debug::LogWarning(fmt::format("Tween delay {} is not a valid time; using 0", seconds));
        seconds = 0.0f;
    }
    s->delay = seconds;
    return *this;
}

TweenCase TweenCase::SetUnscaledTime(bool unscaled)
{
    if (auto s = state.lock())
        s->unscaled = unscaled;
    return *this;
}

TweenCase TweenCase::OnComplete(std::function<void()> callback)
{
    // There is one slot: a second call replaces the earlier callback.
    if (auto s = state.lock())
        s->onComplete = std::move(callback);
    return *this;
}

TweenCase TweenCase::OnKill(std::function<void()> callback)
{
    if (auto s = state.lock())
        s->onKill = std::move(callback);
    return *this;
}

TweenCase TweenCase::LinkTo(std::function<bool()> isAlive)
{
    if (auto s = state.lock())
        s->link = std::move(isAlive);
    return *this;
}

void TweenCase::Kill(bool complete)
{
    if (auto s = state.lock())
        s->Kill(complete);
}

void TweenCase::Pause()
{
    if (auto s = state.lock())
        s->paused = true;
}

void TweenCase::Play()
{
    if (auto s = state.lock())
        s->paused = false;
}

bool TweenCase::IsActive() const
{
    auto s = state.lock();
    return s && s->active;
}

bool TweenCase::IsCompleted() const
{
    auto s = state.lock();
    return s && s->completed;
}

bool TweenCase::IsPaused() const
{
    auto s = state.lock();
    return s && s->active && s->paused;
}

float TweenCase::Progress() const
{
    auto s = state.lock();
    // A completed case reads 1 only until it is removed; after that the handle reads 0.
    return s ? s->Progress() : 0.0f;
}

} // namespace Platform
