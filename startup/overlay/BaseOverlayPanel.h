#pragma once
// An overlay panel over its own canvas: the panel is active while its canvas is enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "startup/overlay/IOverlayPanel.h"

namespace Platform {
class Canvas;
}

namespace Kestova {

class BaseOverlayPanel : public Platform::Behaviour, public IOverlayPanel {
public:
    // Optional busy indicator shown with SetLoadingState.
    Platform::Ref<Platform::GameObject> loadingObject;

    bool IsActive() const override;
    void SetState(bool state) override;
    void SetLoadingState(bool state) override;

    Platform::Canvas* Canvas() const;

    void Awake() override;

protected:
    BaseOverlayPanel() = default;

private:
    Platform::Ref<Platform::Canvas> canvas;
};

} // namespace Kestova
