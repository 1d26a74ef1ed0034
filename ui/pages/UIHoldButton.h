#pragma once
// A press-and-hold control next to a button: holding for holdDuration seconds of unscaled time
// completes it, letting go earlier cancels it. The optional fill image shows the progress.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {
class Button;
class Image;
} // namespace Platform

namespace Kestova {

class UIHoldButton : public Platform::Behaviour, public Platform::IPointerDownHandler, public Platform::IPointerUpHandler {
public:
    // Authored.
    Platform::Ref<Platform::Image> fillImage; // optional
    float holdDuration = 1.0f;                // s of unscaled time

    Platform::Event<> OnHoldStarted;
    Platform::Event<> OnHoldCompleted;
    Platform::Event<> OnHoldCanceled;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;

    // The button on the same object (nullptr when there is none).
    Platform::Button* Button() const { return button.Get(); }
    // False also drops a running hold and empties the fill, without an event.
    void SetInteractable(bool value);
    bool IsHeld() const { return isHeld; }
    float HoldTimer() const { return holdTimer; }

private:
    void SetFill(float amount);
    void Drop();

    Platform::Ref<Platform::Button> button;
    bool isHeld = false;
    float holdTimer = 0.0f; // s
};

} // namespace Kestova
