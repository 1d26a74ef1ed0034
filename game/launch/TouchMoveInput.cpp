/*
 * Tracks one finger at a time and turns its distance from the stick base into a move vector of
 * length 0 to 1. OnPointerDown claims the finger through pointerId, OnDrag answers that finger
 * alone, and OnPointerUp or OnDisable gives it back through ReleasePointer, which also zeroes the
 * output.
 */
#include "game/launch/TouchMoveInput.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Finite.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace Kestova {

void TouchMoveInput::Awake()
{
    rectTransform = GetComponent<Platform::RectTransform>();
    if (background)
        background->gameObject().SetActive(false);
}

void TouchMoveInput::OnDisable()
{
    ReleasePointer();
}

void TouchMoveInput::OnPointerDown(Platform::PointerEventData& data)
{
    if (pointerId != NoPointer)
        return;
    pointerId = data.pointerId;
    moveValue = {0.0f, 0.0f};
    if (!background)
        return;
    // The overlay canvas has no camera: screen points convert straight through the canvas.
    if (rectTransform) {
        const Platform::Vector2 local = rectTransform->ScreenToLocal(data.position);
        if (Platform::Finite(local))
            background->SetCanvasPosition(rectTransform->LocalToCanvas(local));
    } else {
        background->SetScreenPosition(data.position);
    }
    if (handle)
        handle->SetAnchoredPosition({0.0f, 0.0f});
    background->gameObject().SetActive(true);
}

void TouchMoveInput::OnInitializePotentialDrag(Platform::PointerEventData& data)
{
    if (data.pointerId == pointerId)
        data.useDragThreshold = false;
}

void TouchMoveInput::OnDrag(Platform::PointerEventData& data)
{
    if (data.pointerId != pointerId || pointerId == NoPointer || !background)
        return;
    const Platform::Vector2 local = background->ScreenToLocal(data.position);
    const float radius = background->rect().width * 0.5f;
    // The negated comparison turns a NaN width away as well as zero; the previous moveValue then
    // stays.
    if (!Platform::Finite(local) || !(radius > 0.0f))
        return;
    Platform::Vector2 v = local / radius;
    const float length = glm::length(v);
    if (length > 1.0f)
        v /= length;
    if (handle)
        handle->SetAnchoredPosition(v * radius);
    const float m = glm::length(v);
    // Rescales the range above the dead zone so the output starts at 0 instead of jumping: with
    // deadZone 0.05, a finger at 0.525 of the radius gives (0.525 - 0.05) / 0.95 = 0.5. A deadZone
    // of 1 or more gives no output and never divides by zero.
    if (m > deadZone && deadZone < 1.0f)
        moveValue = (v / m) * ((m - deadZone) / (1.0f - deadZone));
    else
        moveValue = {0.0f, 0.0f};
}

void TouchMoveInput::OnPointerUp(Platform::PointerEventData& data)
{
    if (data.pointerId != pointerId || pointerId == NoPointer)
        return;
    ReleasePointer();
}

void TouchMoveInput::ReleasePointer()
{
    pointerId = NoPointer;
    moveValue = {0.0f, 0.0f};
    if (background)
        background->gameObject().SetActive(false);
}

} // namespace Kestova
