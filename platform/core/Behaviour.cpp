/*
 * Keeps a behaviour's live state in step with its enabled flag, and tells the engine and the
 * callbacks about each change. Routine calls pass through to the engine's scheduler with this
 * behaviour as owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/log/Log.h"

namespace Platform {

void Behaviour::SetEnabled(bool value)
{
    if (enabledFlag == value)
        return;
    // Stored before the checks, so the choice is kept even while the object is inactive.
    enabledFlag = value;
    Engine* engine = Engine::Current();
    if (!engine || IsDestroyed() || !IsAwake() || !gameObject().activeInHierarchy())
        return;
    if (value && !live) {
        if (IsTearingDown())
            return;
        // Set before the callback and tested again after it, because OnEnable may disable this
        // behaviour, which must then not be announced as live.
        live = true;
        OnEnable();
        if (live)
            engine->OnBehaviourLive(*this);
    } else if (!value && live) {
        live = false;
        engine->OnBehaviourDead(*this);
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    Engine* engine = Engine::Current();
    if (!engine || IsDestroyed())
        return {};
    return engine->Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle)
{
    if (Engine* engine = Engine::Current())
        engine->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines()
{
    if (Engine* engine = Engine::Current())
        engine->Routines().StopAll(*this);
}

void Behaviour::DestroyNow()
{
    if (IsDestroyed())
        return;
    MarkTearingDown();
    if (live) {
        live = false;
        if (Engine* engine = Engine::Current())
            engine->OnBehaviourDead(*this);
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    // Comes after OnDisable so that routines started by that callback are stopped too.
    StopAllRoutines();
    Component::DestroyNow();
}

} // namespace Platform
