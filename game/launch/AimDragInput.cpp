#include "game/launch/AimDragInput.h"

#include "platform/math/Mathf.h"
#include "platform/ui/PointerEventData.h"

namespace Kestova {

void AimDragInput::OnPointerDown(Platform::PointerEventData& data)
{
    // A second finger would re-anchor the pull under the first one.
    if (pointerId != NoPointer)
        return;
    pointerId = data.pointerId;
    anchorScreenPosition = data.position;
    currentPull = {0.0f, 0.0f};
    RaiseDragStateChanged(true);
}

void AimDragInput::OnInitializePotentialDrag(Platform::PointerEventData& data)
{
    data.useDragThreshold = false;
}

void AimDragInput::OnDrag(Platform::PointerEventData& data)
{
    if (data.pointerId != pointerId)
        return;
    currentPull = data.position - anchorScreenPosition;
    const float tension = GetTension();
    RaiseAimChanged(tension, tension, GetSide());
}

void AimDragInput::OnPointerUp(Platform::PointerEventData& data)
{
    if (data.pointerId != pointerId)
        return;
    pointerId = NoPointer;
    const float tension = GetTension();
    if (tension < minLaunchTension)
        RaiseAimChanged(0.0f, 0.0f, 0.0f);
    else
        RaiseAimReleased(tension, tension, GetSide());
    RaiseDragStateChanged(false);
    currentPull = {0.0f, 0.0f};
}

void AimDragInput::OnDisable()
{
    // The release of a finger held while disabled never reaches us; forget it quietly so the next
    // press starts a fresh pull.
    pointerId = NoPointer;
    currentPull = {0.0f, 0.0f};
}

float AimDragInput::GetTension() const
{
    if (maxPullPixels <= 0.0f)
        return 0.0f;
    return Platform::Mathf::Clamp(-currentPull.y / maxPullPixels, 0.0f, 1.0f);
}

float AimDragInput::GetSide() const
{
    if (maxPullPixels <= 0.0f)
        return 0.0f;
    return Platform::Mathf::Clamp(-currentPull.x / maxPullPixels, -1.0f, 1.0f);
}

} // namespace Kestova
