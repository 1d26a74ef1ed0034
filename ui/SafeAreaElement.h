#pragma once
// Keeps its rectangle fitted to the safe area while its object is active, and refits when its
// page is switched on. Before the UI root has made the safe-area adapter it waits quietly: the
// page's first showing registers it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "ui/IUIPageElement.h"

namespace Platform {
class RectTransform;
}

namespace Kestova {

class SafeAreaElement : public Platform::Behaviour, public IUIPageElement {
public:
    Platform::RectTransform* rectTransform() const { return rect.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(UIPage&) override {}
    void OnPageStateChanged(bool state) override;

private:
    Platform::Ref<Platform::RectTransform> rect;
};

} // namespace Kestova
