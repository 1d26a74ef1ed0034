#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

bool Selectable::IsInteractable() const
{
    return interactableFlag && CanvasGroup::GroupsAllowInteraction(gameObject());
}

} // namespace Platform
