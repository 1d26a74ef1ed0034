#pragma once
// The floating steering stick: the base appears where the finger lands, the knob follows the
// finger inside it, and the output grows from 0 at the dead zone's edge to 1 at the rim.
#include "game/launch/IMoveInput.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {
class RectTransform;
} // namespace Platform

namespace Kestova {

class TouchMoveInput : public Platform::Behaviour,
                       public IMoveInput,
                       public Platform::IPointerDownHandler,
                       public Platform::IInitializePotentialDragHandler,
                       public Platform::IDragHandler,
                       public Platform::IPointerUpHandler {
public:
    static constexpr int NoPointer = -2147483647 - 1;

    float deadZone = 0.05f;                        // fraction of the stick radius
    Platform::RectTransform* background = nullptr; // the base, shown only while a finger is down
    Platform::RectTransform* handle = nullptr;     // the knob inside it

    Platform::Vector2 GetMoveValue() const override { return moveValue; }
    int PointerId() const { return pointerId; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(Platform::PointerEventData& data) override;
    // The knob follows the finger from the first pixel, without the drag threshold.
    void OnInitializePotentialDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;

private:
    void ReleasePointer();

    Platform::RectTransform* rectTransform = nullptr; // own touch area
    int pointerId = NoPointer;
    Platform::Vector2 moveValue{0.0f, 0.0f};
};

} // namespace Kestova
