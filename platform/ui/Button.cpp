/*
 * Turns a press into one raise of onClick if the button is live and interactable. Routed clicks go
 * through Click() too, so they meet the same checks and exception handling.
 */
#include "platform/ui/Button.h"

#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

bool Button::Click()
{
    if (IsDestroyed() || !isActiveAndEnabled() || !IsInteractable())
        return false;
    try {
        onClick.Invoke();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in the onClick of button \"" + GetName() + "\": " + e.what());
    } catch (...) {
        Debug::LogError("Exception in the onClick of button \"" + GetName() + "\"");
    }
    // Also true after a handler threw: the click was spent either way.
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

} // namespace Platform
