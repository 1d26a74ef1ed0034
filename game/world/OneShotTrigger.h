#pragma once
// A trigger that fires once per run and is re-armed by the run reset.
#include "game/core/IRunStateObject.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Collider;
class GameObject;
} // namespace Platform

namespace Kestova {

class ICoursePlayer;

class OneShotTrigger : public Platform::Behaviour, public IRunStateObject {
public:
    Platform::GameObject* visual = nullptr; // authored; may be none

    bool IsTriggered() const { return triggered; }
    Platform::Collider* TriggerCollider() const { return triggerCollider; }

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void ResetState() override;

protected:
    virtual void OnTriggered(ICoursePlayer& player) = 0;
    virtual void SetVisualActive(Platform::GameObject& visual, bool active, bool animated);

private:
    void SetTriggeredState(bool value, bool animated);

    Platform::Collider* triggerCollider = nullptr;
    bool triggered = false;
};

} // namespace Kestova
