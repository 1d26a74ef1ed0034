#pragma once
// Base of the controls the player can press: an interactable flag that the canvas groups above
// can override, and the graphic that shows the control's state. Interaction is evaluated when
// asked, so a group switched off a moment ago already blocks. A press on an interactable control
// selects it in the current event system.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {

class Selectable : public Behaviour, public IPointerDownHandler, public ISelectHandler, public IDeselectHandler {
public:
    bool interactable() const { return interactableFlag; }
    void SetInteractable(bool value) { interactableFlag = value; }
    // Its own flag and every canvas group above allow interaction.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return target.Get(); }
    void SetTargetGraphic(Graphic* graphic) { target = graphic; }

    // The current event system's selection is this object.
    bool IsSelected() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    Selectable() = default;

private:
    bool interactableFlag = true;
    Ref<Graphic> target;
};

} // namespace Platform
