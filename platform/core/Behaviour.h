#pragma once
// A component with an enabled flag and the per-frame lifecycle. Only the phases a behaviour
// overrides are dispatched to it: an idle behaviour costs nothing per frame. The engine detects
// overrides at AddComponent time, so lifecycle overrides must be public.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {

class Collider;
struct Collision;

namespace Phase {
enum : std::uint32_t {
    Start = 1u << 0,
    FixedUpdate = 1u << 1,
    Update = 1u << 2,
    LateUpdate = 1u << 3,
    Focus = 1u << 4,
    Pause = 1u << 5,
    Quit = 1u << 6,
};
constexpr int ListCount = 6; // every phase but Start has a dispatch list
} // namespace Phase

class Behaviour : public Component {
public:
    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    // Enabled, awake and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return live; }

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics notifications; delivered even to disabled behaviours.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Every physics step after the enter while the two still overlap.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Runs the routine at once up to its first wait. Fails (engine-log error, empty handle) on an
    // inactive object. Stopped when the object is deactivated or destroyed, not when disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    std::uint32_t PhaseMask() const { return phaseMask; }

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    std::uint32_t phaseMask = 0;
    bool enabledFlag = true;
    bool live = false;
    bool started = false;
    bool startQueued = false;
    int listIndex[Phase::ListCount] = {-1, -1, -1, -1, -1, -1};
};

template <class T>
constexpr std::uint32_t PhaseMaskOf()
{
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) mask |= Phase::Start;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) mask |= Phase::FixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= Phase::Update;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) mask |= Phase::LateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Behaviour::*)(bool)>) mask |= Phase::Focus;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Behaviour::*)(bool)>) mask |= Phase::Pause;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Behaviour::*)()>) mask |= Phase::Quit;
    return mask;
}

} // namespace Platform
