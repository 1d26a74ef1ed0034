#pragma once
// The process-wide tween service: delayed calls, next-frame calls and value animations with a
// per-step callback. One instance is live at a time; the static functions act on it and do
// nothing (returning an empty TweenCase) when there is none. The engine calls Update once per
// frame, after the frame's updates and routines.
//
// Timing rules:
// - A case created outside Update first steps in the next Update, with that Update's whole delta;
//   a case created during Update (from a callback) first steps in the Update after.
// - Scaled cases advance by the scaled delta (frozen at time scale 0), unscaled ones by the
//   unscaled delta the engine passes in.
// - A delay or duration is over on the first Update where the time accumulated reaches it (to
//   10 microseconds, so float frame deltas do not make it a frame late); time left over after a
//   delay carries into the case.
// Callback order within one step: value applied and per-step callback, a delayed call's callback,
// OnComplete, then OnKill when the case is removed at the end of that Update. Killing during
// Update only marks the case; its OnKill runs after the loop. Outside Update, OnKill runs at once.
// Exceptions thrown by callbacks are caught and logged as warnings; the case carries on (a getter
// that throws leaves the start value at the target).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/tween/TweenCase.h"

namespace Platform {

class TweenCaseState;

class TweenService {
public:
    TweenService();
    ~TweenService(); // drops every case without calling its callbacks
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    static TweenService* Instance();

    void Update(float scaledDeltaTime, float unscaledDeltaTime);
    // Kills the cases live at the call; complete = true jumps each to its end first.
    void KillAll(bool complete = false);
    int ActiveCount() const;
    bool InUpdate() const { return updating; }

    // Runs callback on the first Update where `delay` seconds have passed; unscaled by default.
    static TweenCase DelayedCall(float delay, std::function<void()> callback, bool unscaled = true);
    // Runs callback in the next frame's Update: called between Updates, it skips the coming one
    // (that is this frame's); called from inside an Update, it runs in the following one.
    // `unscaled` only chooses the clock of any delay set on it.
    static TweenCase NextFrame(std::function<void()> callback, bool unscaled = true);

    // Value animations, eased OutQuad, scaled time unless set otherwise. The first form animates
    // from -> to and hands each value to onUpdate. The second reads its start value from `getter`
    // when the case starts (after any delay) and writes each value through `setter`; property
    // animations are built on it.
    static TweenCase DoFloat(float from, float to, float duration, std::function<void(float)> onUpdate);
    static TweenCase DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static TweenCase DoVector2(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate);
    static TweenCase DoVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                               float duration);
    static TweenCase DoVector3(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
    static TweenCase DoVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                               float duration);
    static TweenCase DoColor(Color from, Color to, float duration, std::function<void(Color)> onUpdate);
    static TweenCase DoColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    // Spherical, short arc.
    static TweenCase DoQuaternion(Quaternion from, Quaternion to, float duration,
                                  std::function<void(Quaternion)> onUpdate);
    static TweenCase DoQuaternion(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                  Quaternion to, float duration);

private:
    friend class TweenCaseState;
    template <class T>
    static TweenCase AddValue(std::function<T()> getter, std::function<void(T)> setter, T from, T to, float duration);
    TweenCase Add(std::shared_ptr<TweenCaseState> state);
    void Flush();
    // A new state of type S: a removed one of its kind when there is one.
    template <class S> static std::shared_ptr<S> Take(int kind);

    std::vector<std::shared_ptr<TweenCaseState>> cases; // in creation order
    static constexpr int KindCount = 6;
    std::vector<std::shared_ptr<TweenCaseState>> spare[KindCount]; // removed states by kind
    std::uint64_t updateNumber = 0;                      // Updates begun so far
    bool updating = false;
    bool dirty = false; // some case went inactive since the last clean-up
};

} // namespace Platform
