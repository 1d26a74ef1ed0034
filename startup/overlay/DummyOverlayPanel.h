#pragma once
// The cover the overlay builds for itself when the start-up object carries no panel: a
// full-screen black image on its own canvas at sorting order 999, faded frame by frame on
// unscaled time. A duration of 0 completes at once, inside Show or Hide.
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "startup/overlay/BaseOverlayPanel.h"

namespace Platform {
class Image;
}

namespace Kestova {

class DummyOverlayPanel : public BaseOverlayPanel {
public:
    static constexpr const char* ObjectName = "[TEMP OVERLAY]";
    static constexpr const char* ImageName = "Overlay Image";
    static constexpr int SortingOrder = 999;
    static constexpr int UILayer = Platform::Layers::UI;

    // Builds "[TEMP OVERLAY]" under parent with its canvas, raycaster and this panel.
    static DummyOverlayPanel* Create(Platform::GameObject& parent);

    void Init() override;
    // Stops the fade and destroys the panel's object.
    void Clear() override;
    void Show(float duration, std::function<void()> onCompleted) override;
    void Hide(float duration, std::function<void()> onCompleted) override;

    Platform::Image* OverlayImage() const { return image.Get(); }

private:
    void FadeTo(float target, float duration, std::function<void()> onCompleted);
    Platform::Routine Fade(float start, float target, float duration, std::function<void()> onCompleted, int mine);

    Platform::Ref<Platform::Image> image;
    Platform::RoutineHandle fadeCoroutine;
    int generation = 0; // of the latest fade
};

} // namespace Kestova
