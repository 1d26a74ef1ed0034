#pragma once
// A canvas nested inside a page that follows the page's canvas: its own canvas and raycaster
// are switched on and off together with the page.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "ui/IUIPageElement.h"

namespace Platform {
class Canvas;
}

namespace Kestova {

class UIPageLinkedCanvas : public Platform::Behaviour, public IUIPageElement {
public:
    // The canvas whose state is followed; found among the ancestors when not set.
    Platform::Ref<Platform::Canvas> parentCanvas;

    void Awake() override;
    void OnEnable() override;

    void Init(UIPage&) override {}
    void OnPageStateChanged(bool state) override;

    bool LastParentState() const { return lastParentState; }

private:
    void Apply(bool state);

    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<Platform::Behaviour> ownRaycaster;
    bool lastParentState = true;
};

} // namespace Kestova
