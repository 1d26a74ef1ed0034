/*
 * Passes the aim triple and the drag state on to the subscribers of the matching event, skipping
 * the call when it has none.
 */
#include "game/launch/AimInput.h"

namespace Kestova {

void AimInput::RaiseAimReleased(float tension, float angle, float side)
{
    if (!OnAimReleased.Empty())
        OnAimReleased.Invoke(tension, angle, side);
}

void AimInput::RaiseAimChanged(float tension, float angle, float side)
{
    if (!OnAimChanged.Empty())
        OnAimChanged.Invoke(tension, angle, side);
}

void AimInput::RaiseDragStateChanged(bool isDragging)
{
    if (!OnDragStateChanged.Empty())
        OnDragStateChanged.Invoke(isDragging);
}

} // namespace Kestova
