#pragma once
// A screen-space overlay canvas. The topmost canvas of a hierarchy is the root canvas: it covers
// the screen, its size in canvas units is the screen size divided by its scale factor (set by a
// CanvasScaler, else 1). A canvas below another (nested) takes its size from its RectTransform
// and draws in its root's space; with overrideSorting it keeps its own sorting order.
//
// Whether a canvas counts as nested is decided by the hierarchy alone: a Canvas component on any
// ancestor, enabled or not, makes it nested. A disabled canvas hides everything below it,
// nested canvases included. A canvas adds a GraphicRaycaster to its object when it wakes, so
// its graphics take part in pointer routing.
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class GameObject;
class RectTransform;

class Canvas final : public Behaviour {
public:
    Canvas() = default;

    int sortingOrder() const { return order; }
    void SetSortingOrder(int value) { order = value; }
    bool overrideSorting() const { return overrideFlag; }
    void SetOverrideSorting(bool value) { overrideFlag = value; }
    // The order this canvas draws with: its own when root or overriding, else its parent's.
    int renderSortingOrder() const;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // The canvas directly above this one, nullptr for a root.
    Canvas* parentCanvas() const;

    // Screen pixels per canvas unit; a nested canvas reports its root's value.
    float scaleFactor() const;
    // Meaningful on a root canvas (CanvasScaler calls it); values must be positive and finite.
    void SetScaleFactor(float value);

    // Size in canvas units: screen size / scale factor for a root, the rectangle for a nested one.
    Vector2 size() const;
    // The root's area on the screen in pixels (the whole screen).
    Rect pixelRect() const;

    // False when this canvas or one above it is disabled or inactive: nothing below is drawn.
    bool isDrawing() const;

    RectTransform& rectTransform();

    // Nearest canvas on the object or an ancestor, whatever its enabled state.
    static Canvas* FindFor(const GameObject& object);

    void Awake() override;

private:
    int order = 0;
    bool overrideFlag = false;
    float scale = 1.0f;
};

} // namespace Platform
