#pragma once
// Sets the scale factor of the root canvas on its object. Scale With Screen Size blends the
// width and height ratios in log space, so "2x wide, 1/2 tall" at match 0.5 gives 1:
//     Match:  f = (W/Rw)^(1-m) * (H/Rh)^m     Expand: min(W/Rw, H/Rh)     Shrink: max(W/Rw, H/Rh)
// Recomputed when enabled, when a setting changes and when the screen changes; disabling resets
// the canvas to scale 1. On a nested canvas it does nothing. Constant Physical Size is not needed
// by the game and is not offered.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Canvas;

class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;

    ScaleMode uiScaleMode() const { return mode; }
    void SetUiScaleMode(ScaleMode value);
    // Constant Pixel Size only; at least 0.01.
    float scaleFactor() const { return constantScale; }
    void SetScaleFactor(float value);
    // Scale With Screen Size only. Components are kept at least 1e-5 from 0; negative values are refused.
    Vector2 referenceResolution() const { return reference; }
    void SetReferenceResolution(Vector2 value);
    ScreenMatchMode screenMatchMode() const { return matchMode; }
    void SetScreenMatchMode(ScreenMatchMode value);
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float matchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value);
    float referencePixelsPerUnit() const { return pixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { pixelsPerUnit = value; }

    // The scale factor these settings give for a screen of that size in pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;
    // Recomputes from the current screen and hands the result to the canvas.
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScreenChanged();
    Canvas* TargetCanvas() const;

    ScaleMode mode = ScaleMode::ConstantPixelSize;
    float constantScale = 1.0f;
    Vector2 reference{800.0f, 600.0f}; // px
    ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float match = 0.0f;
    float pixelsPerUnit = 100.0f;
    Ref<Canvas> canvasRef;
    bool subscribed = false;
};

} // namespace Platform
