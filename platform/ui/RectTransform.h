#pragma once
// The UI rectangle of an object: anchors, pivot, anchored position and size delta relative to
// the parent rectangle. It lives beside the object's Transform; the Transform contributes only
// its local rotation and scale (about the pivot); the layout does not read its local position.
//
// Parent rectangle: the RectTransform of the nearest ancestor that has one (plain objects in
// between are transparent). A root canvas is laid out by the canvas itself: its rectangle is the
// whole canvas (screen size / scale factor), lower-left corner at the canvas origin, and its own
// anchor and size values are not used. Everything is computed on demand from the current values,
// so a change anywhere above shows at once below.
//
// "Canvas space" is in canvas units with the origin at the root canvas's bottom-left corner;
// "screen space" is in pixels, origin bottom-left (canvas space times the root scale factor).
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Canvas;
class GameObject;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // A new object under parent with a RectTransform (nullptr without a running engine).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    static RectTransform* Create(std::string name, RectTransform* parent);
    // The object's RectTransform, added when it has none.
    static RectTransform& GetOrAdd(GameObject& object);

    Vector2 anchorMin() const { return aMin; }
    Vector2 anchorMax() const { return aMax; }
    Vector2 pivot() const { return pivotValue; }
    Vector2 anchoredPosition() const { return anchored; }
    Vector2 sizeDelta() const { return delta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Full-stretch anchors with zero offsets: the rectangle covers its parent.
    void Stretch();

    // Keeps the anchors; the axis's size becomes `size` for the current parent size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Collapses the axis's anchors onto the edge and places the rectangle `inset` inside it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Local rectangle: origin at the pivot, before rotation and scale.
    Rect rect() const;
    Vector2 parentSize() const;
    RectTransform* parentRect() const;
    // Nearest canvas on this object or above it; nullptr outside any canvas.
    Canvas* canvas() const;
    // Scale factor of the root canvas above (1 outside any canvas).
    float rootScaleFactor() const;

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;  // canvas space
    std::array<Vector2, 4> GetScreenCorners() const; // screen pixels
    // Axis-aligned bounds of the world corners.
    Rect canvasRect() const;
    Rect screenRect() const;

    Vector2 LocalToCanvas(Vector2 local) const;
    // NaN components when the element or a parent is collapsed (a scale of 0).
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The pivot in canvas space; setting it moves the anchored position so the pivot lands there.
    Vector2 canvasPosition() const;
    void SetCanvasPosition(Vector2 canvasPoint);
    Vector2 screenPosition() const;
    void SetScreenPosition(Vector2 screenPoint);

private:
    Vector2 aMin{0.5f, 0.5f};
    Vector2 aMax{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 anchored{0.0f, 0.0f};
    Vector2 delta{100.0f, 100.0f}; // canvas units
};

} // namespace Platform
