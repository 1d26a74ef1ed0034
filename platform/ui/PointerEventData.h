#pragma once
// What a pointer handler is told about one pointer (a touch or the mouse): where it is, where it
// was pressed and which objects own its press, click and drag. The event system keeps one per
// pointer id for as long as the pointer is down, so handlers may read it again in later events.
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};      // screen px, origin bottom-left
    Vector2 delta{0.0f, 0.0f};         // px moved since the previous event of this pointer
    Vector2 pressPosition{0.0f, 0.0f}; // px

    Ref<GameObject> pointerCurrentRaycast; // topmost raycast target under the pointer now
    Ref<GameObject> pointerPressRaycast;   // topmost raycast target when pressed
    Ref<GameObject> pointerPress;          // received the press (cleared once a drag takes over)
    Ref<GameObject> rawPointerPress;       // the object hit by the press, handler or not
    Ref<GameObject> pointerClick;          // click handler recorded at the press
    Ref<GameObject> pointerDrag;           // drag handler recorded at the press

    bool dragging = false;
    bool eligibleForClick = false;
    // An initialize-potential-drag handler may switch this off to drag from the first move.
    bool useDragThreshold = true;
    int clickCount = 0;      // consecutive clicks on the same object, 1 for a single one
    double clickTime = 0.0;  // s of unscaled time of the last click

    // A handler may mark the event as dealt with; the routing itself does not read it.
    bool used = false;
    void Use() { used = true; }
};

} // namespace Platform
