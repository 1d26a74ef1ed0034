/*
 * Owns the overlay and unloads the old one before replacing or dropping it, so a repeated PreInit
 * clears the panel before a new overlay initialises it.
 */
#include "startup/overlay/OverlayPreInitializer.h"

#include "startup/overlay/Overlay.h"

namespace Kestova {

// Defined here because the unique_ptr member needs the complete Overlay type, which the header
// only forward-declares.
OverlayPreInitializer::OverlayPreInitializer() = default;
OverlayPreInitializer::~OverlayPreInitializer() = default;

void OverlayPreInitializer::PreInit()
{
    if (overlay)
        overlay->Unload();
    overlay.reset();
    overlay = std::make_unique<Overlay>(gameObject());
}

void OverlayPreInitializer::OnDestroy()
{
    if (overlay)
        overlay->Unload();
    overlay.reset();
}

} // namespace Kestova
