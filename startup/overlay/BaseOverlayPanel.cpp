/*
 * Backs the panel's active state with the enabled flag of its canvas, so there is no second flag
 * to keep in step. Without a canvas the panel reads as inactive and SetState does nothing.
 */
#include "startup/overlay/BaseOverlayPanel.h"

#include "platform/ui/Canvas.h"

namespace Kestova {

using namespace Platform;

void BaseOverlayPanel::Awake()
{
    // The qualified name is needed because the member function Canvas hides the type inside this
    // class.
    canvas = gameObject().GetComponent<Platform::Canvas>();
}

Platform::Canvas* BaseOverlayPanel::Canvas() const
{
    // A panel asked before its object first woke takes its canvas now.
    return canvas ? canvas.Get() : gameObject().GetComponent<Platform::Canvas>();
}

bool BaseOverlayPanel::IsActive() const
{
    Platform::Canvas* c = Canvas();
    return c && c->enabled();
}

void BaseOverlayPanel::SetState(bool state)
{
    if (Platform::Canvas* c = Canvas())
        c->SetEnabled(state);
}

void BaseOverlayPanel::SetLoadingState(bool state)
{
    if (GameObject* busy = loadingObject.Get())
        busy->SetActive(state);
}

} // namespace Kestova
