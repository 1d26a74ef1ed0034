/*
 * Runs delayed calls and value animations by stepping a list of shared case states once per
 * Update. A static entry point takes a spare or new state, fills it in and appends it to the list;
 * Update steps the cases that are due, and Flush then sends the OnKill calls and moves finished
 * states to the spares. A case that ends only goes inactive and sets the dirty flag, so the list
 * keeps its entries while callbacks run. The generation number separates the successive cases that
 * use one state.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/tween/TweenCaseState.h"

namespace Platform {

namespace {

TweenService* instance = nullptr;

// Frame deltas arrive as floats; summed they can fall a hair short of a round delay (25 x 0.02f
// < 0.5). This much shortfall still counts as reached.
constexpr double kTimeTolerance = 1e-5; // s

// One overload per animated type, picked by T in ValueCaseState::Apply. Being unclamped, they let
// back and elastic curves overshoot: 10 to 20 at share 1.1 gives 21.
float Interpolate(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return VectorMath::LerpUnclamped(a, b, t); }
Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return VectorMath::LerpUnclamped(a, b, t); }
Color Interpolate(Color a, Color b, float t) { return VectorMath::LerpUnclamped(a, b, t); }
Quaternion Interpolate(Quaternion a, Quaternion b, float t) { return QuaternionMath::SlerpUnclamped(a, b, t); }

// Index into the spare lists. Each state type needs its own number below KindCount, because Take
// casts whatever it finds in that list without a check.
template <class T> constexpr int KindOf()
{
    if constexpr (std::is_same_v<T, float>)
        return 1;
    else if constexpr (std::is_same_v<T, Vector2>)
        return 2;
    else if constexpr (std::is_same_v<T, Vector3>)
        return 3;
    else if constexpr (std::is_same_v<T, Color>)
        return 4;
    else
        return 5;
}
constexpr int DelayedKind = 0;

template <class T> class ValueCaseState final : public TweenCaseState {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{}, to{};

protected:
    // Assigns a whole new object of the derived type, so the getter and setter are released too,
    // which the base version would not do.
    void ResetToNew() override { *this = ValueCaseState{}; }
    void Begin() override
    {
        // Without a getter, the start value given at creation stands.
        if (getter && !Guarded([&] { from = getter(); }))
            from = to;
    }
    void Apply(float eased) override
    {
        if (!setter)
            return;
        const T value = Interpolate(from, to, eased);
        Guarded([&] { setter(value); });
    }
};

class DelayedCallState final : public TweenCaseState {
public:
    std::function<void()> callback;

protected:
    void ResetToNew() override { *this = DelayedCallState{}; }
    void StepComplete() override { Invoke(callback); }
};

float ValidDuration(float duration)
{
    // NaN fails this test as well and ends up as 0, which finishes the case on its first running
    // step.
    if (duration >= 0.0f)
        return duration;
    Debug::LogWarning(fmt::format("Tween duration {} is not a valid time; using 0", duration));
    return 0.0f;
}

} // namespace

void ReportCallbackException() noexcept
{
    try {
        // Rethrows the exception in flight to learn its type; with none being handled, this would
        // terminate the program.
        throw;
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("Tween callback threw an exception: ") + e.what());
    } catch (...) {
        Debug::LogWarning("Tween callback threw an exception: unknown exception");
    }
}

// ---- TweenCaseState ----

void TweenCaseState::Step(double deltaTime)
{
    if (link) {
        bool alive = true; // a check that throws counts as alive, like any other callback
        Guarded([&] { alive = link(); });
        if (!alive) {
            Kill(false);
            return;
        }
    }
    if (paused)
        return;
    if (!started) {
        delayElapsed += deltaTime;
        if (delayElapsed + kTimeTolerance < delay)
            return;
        // Carries the excess into the case: with a delay of 0.5 and 0.51 accumulated, the first
        // step advances by 0.01. The max covers a delay reached only through the tolerance.
        deltaTime = std::max(0.0, delayElapsed - delay);
        started = true;
        Begin();
        // The getter called by Begin may have killed this case.
        if (!active)
            return;
    }
    elapsed += deltaTime;
    // A zero duration is done at once, so the division below never sees it. The last step passes
    // exactly 1, whatever the frame's overshoot.
    const bool done = elapsed + kTimeTolerance >= duration;
    Apply(Evaluate(ease, done ? 1.0f : static_cast<float>(elapsed / duration)));
    if (!active || !done) // the per-step callback may have killed it
        return;
    completed = true;
    // Cleared before the callbacks, so a Kill from inside them does nothing and the case retires
    // once.
    active = false;
    elapsed = duration;
    StepComplete();
    Invoke(onComplete);
    Retire();
}

void TweenCaseState::Kill(bool complete)
{
    if (!active)
        return;
    active = false; // first, so a callback killing it again is a no-op
    if (complete) {
        // A case killed during its delay still has to read its start value, since the curve's end
        // is applied through the same interpolation.
        if (!started) {
            started = true;
            Begin();
        }
        elapsed = duration;
        Apply(Evaluate(ease, 1.0f));
        completed = true;
        Invoke(onComplete);
    }
    Retire();
}

void TweenCaseState::Recycle()
{
    // ResetToNew overwrites every field, these two included, so they are saved first. The new
    // generation is what cuts off handles to the old case.
    const std::uint64_t next = generation + 1;
    const int keptKind = kind;
    ResetToNew();
    generation = next;
    kind = keptKind;
}

void TweenCaseState::Retire()
{
    if (!service)
        return;
    service->dirty = true;
    // During an Update, Flush sends the notification later. Outside one it goes out now, while the
    // state itself stays listed until the next Update's Flush.
    if (!service->updating)
        NotifyKill();
}

void TweenCaseState::NotifyKill()
{
    if (killNotified)
        return;
    killNotified = true;
    Invoke(onKill);
}

float TweenCaseState::Progress() const
{
    if (completed)
        return 1.0f;
    // Covers a zero-length case that has not completed yet, and avoids dividing by zero.
    if (duration <= 0.0)
        return 0.0f;
    return static_cast<float>(std::min(1.0, elapsed / duration));
}

// ---- TweenService ----

TweenService::TweenService()
{
    if (instance) {
        Debug::LogError("TweenService: another instance is already live; this one stays unused");
        return;
    }
    instance = this;
}

TweenService::~TweenService()
{
    if (instance == this)
        instance = nullptr;
    // A handle call still holding a state then finds it inactive and without a service to report
    // to.
    for (auto& c : cases) {
        c->service = nullptr;
        c->active = false;
    }
}

TweenService* TweenService::Instance() { return instance; }

void TweenService::Update(float scaledDeltaTime, float unscaledDeltaTime)
{
    if (updating) {
        Debug::LogWarning("TweenService::Update called from inside a tween callback; ignored");
        return;
    }
    updating = true;
    // Counted before the loop, so a case added after Update 7 has firstUpdate 8 and runs in the
    // next one, while a case added by a callback during Update 8 waits for 9.
    ++updateNumber;
    const double scaled = scaledDeltaTime > 0.0f ? scaledDeltaTime : 0.0;
    const double unscaled = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0;
    // Cases added by callbacks are appended past `n` and wait for the next Update; nothing is
    // removed before Flush.
    for (std::size_t i = 0, n = cases.size(); i < n; ++i) {
        TweenCaseState& c = *cases[i];
        if (c.active && c.firstUpdate <= updateNumber)
            c.Step(c.unscaled ? unscaled : scaled);
    }
    Flush();
    updating = false;
}

void TweenService::Flush()
{
    if (!dirty)
        return;
    // OnKill callbacks may kill further cases (another pass) or add new ones (appended).
    while (dirty) {
        dirty = false;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            TweenCaseState& c = *cases[i];
            if (!c.active)
                c.NotifyKill();
        }
    }
    // A removed state goes back to its kind's spares, unless a handle's call is still running on
    // it; its callbacks are released here, as its destruction did.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A raw pointer, not a reference to the slot, since Recycle can make the list grow and
        // move its slots. The count of 1 means that only the list owns the state; otherwise it is
        // erased below and freed by its last holder.
        TweenCaseState* c = cases[i].get();
        if (!c || c->active || cases[i].use_count() != 1 || c->kind < 0 || c->kind >= KindCount)
            continue;
        c->Recycle(); // a released callback may add cases: `cases` is read by index
        spare[c->kind].push_back(std::move(cases[i]));
    }
    // Slots moved to the spares are null by now.
    std::erase_if(cases, [](const auto& c) { return !c || !c->active; });
}

void TweenService::KillAll(bool complete)
{
    // A copy: kill callbacks may add cases.
    std::vector<std::shared_ptr<TweenCaseState>> live;
    live.reserve(cases.size());
    for (auto& c : cases)
        if (c->active)
            live.push_back(c);
    // A case already killed by an earlier callback in this loop ignores the call.
    for (auto& c : live)
        c->Kill(complete);
}

int TweenService::ActiveCount() const
{
    int n = 0;
    // Killed cases remain listed until Flush, so the list's size would count too many.
    for (auto& c : cases)
        n += c->active ? 1 : 0;
    return n;
}

// Spares were reset and given a new generation when they were stored, so they are handed out as
// they are. The caller must have checked that an instance exists.
template <class S> std::shared_ptr<S> TweenService::Take(int kind)
{
    auto& pool = instance->spare[kind];
    if (pool.empty()) {
        auto made = std::make_shared<S>();
        made->kind = kind;
        return made;
    }
    auto taken = std::static_pointer_cast<S>(std::move(pool.back()));
    pool.pop_back();
    return taken;
}

TweenCase TweenService::Add(std::shared_ptr<TweenCaseState> state)
{
    state->service = this;
    state->firstUpdate = updateNumber + 1;
    TweenCase handle(state);
    cases.push_back(std::move(state));
    return handle;
}

TweenCase TweenService::DelayedCall(float delay, std::function<void()> callback, bool unscaled)
{
    if (!instance)
        return {};
    auto state = Take<DelayedCallState>(DelayedKind);
    state->callback = std::move(callback);
    // The wait is stored as the duration, not the delay, so SetDelay adds to it: a 2 s call with a
    // 1 s delay fires after 3 s.
    state->duration = ValidDuration(delay);
    state->unscaled = unscaled;
    return instance->Add(std::move(state));
}

TweenCase TweenService::NextFrame(std::function<void()> callback, bool unscaled)
{
    if (!instance)
        return {};
    auto state = Take<DelayedCallState>(DelayedKind);
    state->callback = std::move(callback);
    state->unscaled = unscaled;
    // Passes a copy of the pointer, because firstUpdate is adjusted after Add has set it. The
    // duration stays 0, so the callback runs on the first step.
    TweenCase handle = instance->Add(state);
    // Between Updates the coming Update belongs to the current frame, so skip it.
    if (!instance->updating)
        state->firstUpdate += 1;
    return handle;
}

template <class T>
TweenCase TweenService::AddValue(std::function<T()> getter, std::function<void(T)> setter, T from, T to, float duration)
{
    if (!instance)
        return {};
    auto state = Take<ValueCaseState<T>>(KindOf<T>());
    state->getter = std::move(getter);
    state->setter = std::move(setter);
    state->from = from;
    state->to = to;
    state->duration = ValidDuration(duration);
    return instance->Add(std::move(state));
}

TweenCase TweenService::DoFloat(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    return AddValue<float>(nullptr, std::move(onUpdate), from, to, duration);
}

// The target is passed as the start value too; it is a placeholder until Begin calls the getter.
// The other getter forms do the same.
TweenCase TweenService::DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration)
{
    return AddValue<float>(std::move(getter), std::move(setter), to, to, duration);
}

TweenCase TweenService::DoVector2(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate)
{
    return AddValue<Vector2>(nullptr, std::move(onUpdate), from, to, duration);
}

TweenCase TweenService::DoVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                                  float duration)
{
    return AddValue<Vector2>(std::move(getter), std::move(setter), to, to, duration);
}

TweenCase TweenService::DoVector3(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate)
{
    return AddValue<Vector3>(nullptr, std::move(onUpdate), from, to, duration);
}

TweenCase TweenService::DoVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                                  float duration)
{
    return AddValue<Vector3>(std::move(getter), std::move(setter), to, to, duration);
}

TweenCase TweenService::DoColor(Color from, Color to, float duration, std::function<void(Color)> onUpdate)
{
    return AddValue<Color>(nullptr, std::move(onUpdate), from, to, duration);
}

TweenCase TweenService::DoColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration)
{
    return AddValue<Color>(std::move(getter), std::move(setter), to, to, duration);
}

TweenCase TweenService::DoQuaternion(Quaternion from, Quaternion to, float duration,
                                     std::function<void(Quaternion)> onUpdate)
{
    return AddValue<Quaternion>(nullptr, std::move(onUpdate), from, to, duration);
}

TweenCase TweenService::DoQuaternion(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                     Quaternion to, float duration)
{
    return AddValue<Quaternion>(std::move(getter), std::move(setter), to, to, duration);
}

} // namespace Platform
