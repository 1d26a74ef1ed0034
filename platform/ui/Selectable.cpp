/*
 * Works out on each call whether a control can be used and is selected, from its own flag, the
 * canvas groups and the current event system.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace Platform {

bool Selectable::IsInteractable() const
{
    return interactableFlag && CanvasGroup::GroupsAllowInteraction(gameObject());
}

bool Selectable::IsSelected() const
{
    const EventSystem* es = EventSystem::Current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    // Without a current event system the press selects nothing.
    if (EventSystem* es = EventSystem::Current())
        es->SetSelectedGameObject(&gameObject());
}

} // namespace Platform
