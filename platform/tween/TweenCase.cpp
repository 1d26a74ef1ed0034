/*
 * Forwards each handle call to the shared state of one case, after checking that the state still
 * belongs to that case. The setters and controls write fields which the case's next step reads,
 * and the queries fall back to false or 0 when the case is gone.
 */
#include "platform/tween/TweenCase.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/tween/TweenCaseState.h"

namespace Platform {

TweenCase::TweenCase(const std::shared_ptr<TweenCaseState>& s) : state(s), generation(s->generation) {}

// A handle given generation 4 gets null once its state is recycled to 5. The returned strong
// reference also keeps the service from recycling the state while the call runs.
std::shared_ptr<TweenCaseState> TweenCase::Live() const
{
    auto s = state.lock();
    return s && s->generation == generation ? s : nullptr;
}

TweenCase TweenCase::SetEase(Ease ease)
{
    if (auto s = Live())
        s->ease = ease;
    return *this;
}

TweenCase TweenCase::SetDelay(float seconds)
{
    auto s = Live();
    if (!s)
        return *this;
    // Written as a negated >= so that NaN is caught along with negatives.
    if (!(seconds >= 0.0f)) {
        Debug::LogWarning(fmt::format("Tween delay {} is not a valid time; using 0", seconds));
        seconds = 0.0f;
    }
    s->delay = seconds;
    return *this;
}

TweenCase TweenCase::SetUnscaledTime(bool unscaled)
{
    if (auto s = Live())
        s->unscaled = unscaled;
    return *this;
}

TweenCase TweenCase::OnComplete(std::function<void()> callback)
{
    if (auto s = Live())
        s->onComplete = std::move(callback);
    return *this;
}

TweenCase TweenCase::OnKill(std::function<void()> callback)
{
    if (auto s = Live())
        s->onKill = std::move(callback);
    return *this;
}

TweenCase TweenCase::LinkTo(std::function<bool()> isAlive)
{
    if (auto s = Live())
        s->link = std::move(isAlive);
    return *this;
}

void TweenCase::Kill(bool complete)
{
    if (auto s = Live())
        s->Kill(complete);
}

void TweenCase::Pause()
{
    if (auto s = Live())
        s->paused = true;
}

void TweenCase::Play()
{
    if (auto s = Live())
        s->paused = false;
}

bool TweenCase::IsActive() const
{
    auto s = Live();
    return s && s->active;
}

bool TweenCase::IsCompleted() const
{
    auto s = Live();
    return s && s->completed;
}

bool TweenCase::IsPaused() const
{
    auto s = Live();
    // The paused flag outlives a kill, so active is tested as well.
    return s && s->active && s->paused;
}

float TweenCase::Progress() const
{
    auto s = Live();
    return s ? s->Progress() : 0.0f;
}

} // namespace Platform
