#pragma once
// Base of the touch inputs that aim the launch. Every aim input reports the same triple:
// tension 0..1 (how far the sling is pulled), angle 0..1 (elevation between the launcher's
// minimum and maximum) and side -1..1 (yaw to one side or the other).
#include "game/launch/AimInputType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace Kestova {

class AimInput : public Platform::Behaviour, public Platform::IPointerDownHandler {
public:
    // (tension, angle, side)
    Platform::Event<float, float, float> OnAimReleased;
    Platform::Event<float, float, float> OnAimChanged;
    Platform::Event<bool> OnDragStateChanged; // isDragging

    virtual AimInputType Type() const = 0;

    void RaiseAimReleased(float tension, float angle, float side);
    void RaiseAimChanged(float tension, float angle, float side);
    void RaiseDragStateChanged(bool isDragging);
};

} // namespace Kestova
