#pragma once
// Drag-to-pull for the slingshot: pulling down strengthens and raises the shot, pulling sideways
// aims it the other way, as with a sling. One finger at a time; other fingers are ignored.
#include "game/launch/AimInput.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class AimDragInput : public AimInput,
                     public Platform::IInitializePotentialDragHandler,
                     public Platform::IDragHandler,
                     public Platform::IPointerUpHandler {
public:
    static constexpr int NoPointer = -2147483647 - 1;

    float maxPullPixels = 300.0f;  // screen px of pull for full tension (down) and full side (sideways)
    float minLaunchTension = 0.1f; // a release below this tension does not launch

    AimInputType Type() const override { return AimInputType::Drag; }

    void OnPointerDown(Platform::PointerEventData& data) override;
    // The pull follows the finger from the first pixel, without the drag threshold.
    void OnInitializePotentialDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;
    void OnDisable() override;

    // Computed from the current pull.
    float GetTension() const;
    float GetAngle01() const { return GetTension(); }
    float GetSide() const;

    Platform::Vector2 AnchorScreenPosition() const { return anchorScreenPosition; }
    Platform::Vector2 CurrentPull() const { return currentPull; }
    bool IsDragging() const { return pointerId != NoPointer; }

private:
    Platform::Vector2 anchorScreenPosition{0.0f, 0.0f}; // px
    Platform::Vector2 currentPull{0.0f, 0.0f};          // px, finger minus anchor
    int pointerId = NoPointer;
};

} // namespace Kestova
