#pragma once
// A service stepped by the engine loop at fixed places in the frame (physics, tweens, cameras,
// rendering). Systems run in ascending order of their priority within each slot.
namespace Platform {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Once a frame, before the fixed updates of its first step (frames without steps skip it).
    virtual void BeginFixedSteps() {}
    // After the fixed updates of one step: the physics step and its notifications.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // After the updates and the routine slot: the tween service.
    virtual void FrameUpdate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // After the late updates: cameras, then rendering.
    virtual void LateFrameUpdate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    virtual int Priority() const { return 0; }
};

} // namespace Platform
