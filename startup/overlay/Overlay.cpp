/*
 * Keeps one process-wide current overlay and drives its panel through static calls. The
 * constructor registers the object, adopts or builds a panel and leaves it hidden. Show and Hide
 * look up that instance and its panel on every call, and use the panel's active state to drop
 * requests that would change nothing.
 */
#include "startup/overlay/Overlay.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "startup/overlay/DummyOverlayPanel.h"
#include "startup/overlay/IOverlayPanel.h"

namespace Kestova {

using namespace Platform;

namespace {

Overlay*& Live()
{
    static Overlay* live = nullptr;
    return live;
}

} // namespace

Overlay::Overlay(GameObject& parentObject)
{
    Live() = this;

    Transform& parent = parentObject.transform();
    // Only direct children are searched, in child order; the first component that implements
    // IOverlayPanel and is not destroyed wins.
    for (int i = 0; i < parent.childCount() && !panel; ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        for (const auto& component : child.Components()) {
            if (auto* found = dynamic_cast<IOverlayPanel*>(component.get()); found && !component->IsDestroyed()) {
                panel = found;
                break;
            }
        }
    }
    if (!panel) {
        if (DummyOverlayPanel* dummy = DummyOverlayPanel::Create(parentObject))
            panel = static_cast<IOverlayPanel*>(dummy);
    }
    if (IOverlayPanel* p = LivePanel()) {
        p->Init();
        p->SetState(false);
        p->SetLoadingState(false);
    }
}

Overlay::~Overlay()
{
    // A newer overlay may have registered since, and its registration must survive this
    // destructor.
    if (Live() == this)
        Live() = nullptr;
}

Overlay* Overlay::Instance()
{
    return Live();
}

IOverlayPanel* Overlay::LivePanel() const
{
    return panel.Get();
}

IOverlayPanel* Overlay::Panel()
{
    Overlay* overlay = Live();
    return overlay ? overlay->LivePanel() : nullptr;
}

void Overlay::Show(float duration, std::function<void()> onCompleted, bool showLoadingAnimation)
{
    Overlay* overlay = Live();
    if (!overlay) {
        Debug::LogError(NOT_INITIALIZED_ERROR);
        return;
    }
    IOverlayPanel* p = overlay->LivePanel();
    if (!p || p->IsActive())
        return;
    // Switched on before the animation starts, so a second Show during the fade finds the panel
    // active and returns.
    p->SetState(true);
    p->Show(duration, std::move(onCompleted));
    if (showLoadingAnimation)
        p->SetLoadingState(true);
}

void Overlay::Hide(float duration, std::function<void()> onCompleted)
{
    Overlay* overlay = Live();
    if (!overlay) {
        Debug::LogError(NOT_INITIALIZED_ERROR);
        return;
    }
    IOverlayPanel* p = overlay->LivePanel();
    if (!p || !p->IsActive())
        return;
    // The callback holds its own Ref instead of the overlay, which may be gone when the animation
    // ends. The cover is switched off before cb runs.
    p->Hide(duration, [panel = overlay->panel, cb = std::move(onCompleted)] {
        if (IOverlayPanel* live = panel.Get()) {
            live->SetState(false);
            live->SetLoadingState(false);
        }
        if (cb)
            cb();
    });
}

void Overlay::Unload()
{
    if (IOverlayPanel* p = LivePanel())
        p->Clear();
    panel.Reset();
    if (Live() == this)
        Live() = nullptr;
}

} // namespace Kestova
