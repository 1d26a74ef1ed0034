#pragma once
// Resizes its RectTransform to an aspect ratio (width / height):
//   WidthControlsHeight / HeightControlsWidth: one side follows the other, anchors kept;
//   FitInParent: the largest rectangle of that ratio inside the parent;
//   EnvelopeParent: the smallest rectangle of that ratio covering the parent (a background
//   picture that fills the screen and crops what sticks out).
// The last two take over the anchors (full stretch) and the anchored position (0), and centre
// the rectangle when the pivot is centred. Applied when enabled, when a setting changes, on
// Apply(), and in LateUpdate when the parent's or its own size has changed since last time.
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class RectTransform;

class AspectRatioFitter final : public Behaviour {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectRatioFitter() = default;

    AspectMode aspectMode() const { return mode; }
    void SetAspectMode(AspectMode value);
    // Width / height; must be positive and finite.
    float aspectRatio() const { return ratio; }
    void SetAspectRatio(float value);

    void Apply();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    AspectMode mode = AspectMode::None;
    float ratio = 1.0f;
    Vector2 lastParentSize{-1.0f, -1.0f};
    Vector2 lastOwnSize{-1.0f, -1.0f};
};

} // namespace Platform
