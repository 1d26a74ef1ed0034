/*
 * Keeps a nested canvas and its raycaster in step with a parent canvas: Awake finds them, OnEnable
 * copies the parent's current state, and later changes arrive through OnPageStateChanged.
 */
#include "ui/UIPageLinkedCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "ui/PageRaycaster.h"

namespace Kestova {

using namespace Platform;

void UIPageLinkedCanvas::Awake()
{
    ownCanvas = gameObject().GetComponent<Canvas>();
    ownRaycaster = FindGraphicRaycaster(gameObject());
    // The search starts at the parent object, so this object's own canvas cannot be taken for its
    // parent.
    if (!parentCanvas)
        if (GameObject* parent = gameObject().ParentObject())
            parentCanvas = parent->GetComponentInParent<Canvas>(true);
}

void UIPageLinkedCanvas::OnEnable()
{
    Canvas* parent = parentCanvas.Get();
    Apply(parent ? parent->enabled() : true);
}

void UIPageLinkedCanvas::OnPageStateChanged(bool state)
{
    Apply(state);
}

void UIPageLinkedCanvas::Apply(bool state)
{
    if (Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(state);
    if (Behaviour* raycaster = ownRaycaster.Get())
        raycaster->SetEnabled(state);
    lastParentState = state;
}

} // namespace Kestova
