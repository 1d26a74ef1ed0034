#pragma once
// A pressable control. Click() is the press itself: pointer routing, scripted input and tests all
// go through it; a routed pointer click calls it. A handler that throws is logged and ends that click; nothing escapes Click().
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    Event<> onClick;

    // Raises onClick when the button is active, enabled and interactable; true when it did.
    bool Click();

    void OnPointerClick(PointerEventData& data) override;
};

} // namespace Platform
