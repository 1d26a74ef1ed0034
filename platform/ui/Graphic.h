#pragma once
// Base of everything a canvas draws: a colour and whether pointer raycasts may hit it. Keeps a
// RectTransform on its object. Drawing itself is the backend's job; this holds what it needs.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color() const { return colorValue; }
    void SetColor(Color value) { colorValue = value; }
    void SetAlpha(float a) { colorValue.a = a; }
    bool raycastTarget() const { return raycastTargetFlag; }
    void SetRaycastTarget(bool value) { raycastTargetFlag = value; }

    RectTransform& rectTransform();
    const RectTransform* rectTransformIfAny() const;
    Canvas* canvas() const;

    // Colour alpha times the canvas groups' alpha.
    float EffectiveAlpha() const;
    // Active, enabled and under canvases that are all drawing. An alpha of 0 still counts as drawn.
    bool IsDrawn() const;
    // One line of what this graphic shows, for UIDebug.
    virtual std::string DescribeContent() const;

    void Awake() override;

protected:
    Graphic() = default;

private:
    Color colorValue{};
    bool raycastTargetFlag = true;
};

} // namespace Platform
