#pragma once
// On the start-up object: creates the Overlay for its object before any module runs, and
// unloads it when destroyed.
#include <memory>

#include "platform/core/Behaviour.h"
#include "startup/IPreInitializable.h"

namespace Kestova {

class Overlay;

class OverlayPreInitializer : public Platform::Behaviour, public IPreInitializable {
public:
    OverlayPreInitializer();
    ~OverlayPreInitializer() override;

    void PreInit() override;
    Overlay* GetOverlay() const { return overlay.get(); }

    void OnDestroy() override;

private:
    std::unique_ptr<Overlay> overlay;
};

} // namespace Kestova
