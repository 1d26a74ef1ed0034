/*
 * Turns anchors, pivot, anchored position and size delta into sizes and positions on the canvas.
 * The setters store plain values and refuse non-finite ones. Each query works the geometry out
 * again through FrameOf, which starts from the outermost canvas and folds one ChildFrame per
 * RectTransform down to the object, so a change on a parent shows in the next query. Three spaces
 * are involved: local (origin at the pivot), canvas units, and screen pixels, which are canvas
 * units times the root canvas's scale factor.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <glm/mat3x3.hpp>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Finite.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {

// Guards the stored fields: one NaN kept here would spread through ChildFrame into the frame of
// every rectangle below.
bool Accept(Vector2 v, const char* what)
{
    if (Finite(v))
        return true;
    Debug::LogError(fmt::format("RectTransform.{}: ({}, {}) is not a finite value; ignored.", what, v.x, v.y));
    return false;
}

// A rectangle's place in canvas space: its size, its pivot, and the map from its local
// coordinates (origin at the pivot) to canvas coordinates, as a 2-D affine matrix.
struct Frame {
    Vector2 size{0.0f};
    Vector2 pivot{0.0f};
    glm::mat3 toCanvas{1.0f};
};

// glm matrices are indexed by column, so m[2] is the translation column.
glm::mat3 Translation(Vector2 t)
{
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotation and scale of the Transform, seen in the canvas plane (an overlay draws orthographically).
glm::mat3 RotationScale(const Transform& t)
{
    const Vector3 s = t.localScale();
    const Quaternion q = t.localRotation();
    const Vector3 ex = q * Vector3(s.x, 0.0f, 0.0f);
    const Vector3 ey = q * Vector3(0.0f, s.y, 0.0f);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(ex.x, ex.y, 0.0f);
    m[1] = glm::vec3(ey.x, ey.y, 0.0f);
    return m;
}

Vector2 Apply(const glm::mat3& m, Vector2 p)
{
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

Canvas* RootCanvasOn(const GameObject& go)
{
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// The root's size comes from the canvas, and its own anchors, size delta, rotation and scale are
// left out. The translation puts the lower-left corner at canvas (0, 0): with 800x600 and pivot
// 0.5 the local origin lands at (400, 300).
Frame RootFrame(const GameObject& go, const Canvas& canvas)
{
    const RectTransform* rt = go.GetComponent<RectTransform>();
    Frame f;
    f.size = canvas.size();
    f.pivot = rt ? rt->pivot() : Vector2(0.5f);
    f.toCanvas = Translation(f.pivot * f.size);
    return f;
}

Frame ChildFrame(const Frame& parent, const RectTransform& rt)
{
    const Vector2 P = parent.size;
    const Vector2 aMin = rt.anchorMin(), aMax = rt.anchorMax(), p = rt.pivot();
    Frame f;
    // The anchors take a share of the parent and the size delta is added to it: a parent width of
    // 800, anchors 0 to 1 and a delta of -20 give 780. With equal anchors the size is the delta
    // alone.
    f.size = (aMax - aMin) * P + rt.sizeDelta();
    f.pivot = p;
    // Pivot relative to the parent's lower-left corner, then moved to the parent's pivot origin.
    const Vector2 pivotFromCorner = aMin * P + p * (aMax - aMin) * P + rt.anchoredPosition();
    const Vector2 local = pivotFromCorner - parent.pivot * P;
    // Read right to left: rotate and scale about the own pivot, move to the place in the parent,
    // then apply the parent's map. Swapping the first two would make the rectangle swing around
    // the parent's pivot. Scale stays in the matrix and does not change size.
    f.toCanvas = parent.toCanvas * Translation(local) * RotationScale(rt.transform());
    return f;
}

// One walk up the hierarchy, then down from the root canvas (or the topmost object when there is
// none) folding in every RectTransform on the way. Without `self` the result is the frame of the
// parent rectangle; a root canvas is its own parent rectangle.
Frame FrameOf(const GameObject& go, bool self = true)
{
    // Layout reads this every frame: hierarchies of usual depth are walked without the heap.
    constexpr std::size_t InlineDepth = 48;
    // Left uninitialised; only the first n entries, filled below, are read.
    const GameObject* inlineChain[InlineDepth];
    std::vector<const GameObject*> deepChain;
    std::size_t depth = 0;
    for (const GameObject* p = &go; p; p = p->ParentObject())
        ++depth;
    const GameObject** chain = inlineChain;
    if (depth > InlineDepth) {
        deepChain.resize(depth);
        chain = deepChain.data();
    }
    std::size_t n = 0; // go first
    for (const GameObject* p = &go; p; p = p->ParentObject())
        chain[n++] = p;
    // Without a canvas, start stays n and the fold begins from a zero-sized frame, where a topmost
    // rectangle's size is just its size delta.
    std::size_t start = n;
    Frame f;
    // Searched from the top, so the outermost canvas wins and a nested canvas is folded in below
    // like an ordinary rectangle.
    for (std::size_t i = n; i-- > 0;)
        if (const Canvas* c = chain[i]->GetComponent<Canvas>()) {
            f = RootFrame(*chain[i], *c);
            start = i;
            break;
        }
    // When go itself holds the outermost canvas, start is 0 and the loop does not run, so both
    // values of self give the canvas frame.
    const std::size_t last = self ? 0 : 1;
    for (std::size_t i = start; i-- > last;)
        if (const RectTransform* rt = chain[i]->GetComponent<RectTransform>())
            f = ChildFrame(f, *rt);
    return f;
}

Rect LocalRectOf(const Frame& f) { return {-f.pivot.x * f.size.x, -f.pivot.y * f.size.y, f.size.x, f.size.y}; }

// Axis-aligned box around the corners, so a rotated rectangle gets a larger box and a negative
// size comes out positive.
Rect Bounds(const std::array<Vector2, 4>& c)
{
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& v : c) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The determinant is the area scale of the whole chain; a zero scale on one axis anywhere in it,
// or a quarter turn out of the canvas plane, collapses it.
bool Invertible(const glm::mat3& m)
{
    return std::abs(glm::determinant(m)) > 1e-12f;
}

} // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent)
{
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go ? go->AddComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent)
{
    return Create(std::move(name), parent ? &parent->transform() : nullptr);
}

RectTransform& RectTransform::GetOrAdd(GameObject& object)
{
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 value)
{
    if (Accept(value, "anchorMin"))
        aMin = value;
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    if (Accept(value, "anchorMax"))
        aMax = value;
}

// Both corners are taken or neither, so a bad max cannot leave a new min behind.
void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    if (Accept(min, "anchorMin") && Accept(max, "anchorMax")) {
        aMin = min;
        aMax = max;
    }
}

// The anchored position is kept, so the rectangle shifts around it: with a size delta of 100,
// going from pivot 0.5 to 0 moves offsetMin from -50 to 0.
void RectTransform::SetPivot(Vector2 value)
{
    if (Accept(value, "pivot"))
        pivotValue = value;
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    if (Accept(value, "anchoredPosition"))
        anchored = value;
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    if (Accept(value, "sizeDelta"))
        delta = value;
}

// Distances of the lower-left and upper-right corners from their anchors, in parent units.
Vector2 RectTransform::offsetMin() const { return anchored - delta * pivotValue; }
Vector2 RectTransform::offsetMax() const { return anchored + delta * (Vector2(1.0f) - pivotValue); }

// Moves one corner and keeps offsetMax. With pivot 0.5, anchored 0 and delta 100 the offsets are
// -50 and 50; setting -30 gives d = 20, delta 80 and anchored 10, so they become -30 and 50.
void RectTransform::SetOffsetMin(Vector2 value)
{
    if (!Accept(value, "offsetMin"))
        return;
    const Vector2 d = value - offsetMin();
    delta -= d;
    anchored += d * (Vector2(1.0f) - pivotValue);
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    if (!Accept(value, "offsetMax"))
        return;
    const Vector2 d = value - offsetMax();
    delta += d;
    anchored += d * pivotValue;
}

// Pivot, rotation and scale are kept, so the parent is covered exactly only when the Transform is
// unrotated and unscaled.
void RectTransform::Stretch()
{
    aMin = Vector2(0.0f);
    aMax = Vector2(1.0f);
    anchored = Vector2(0.0f);
    delta = Vector2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    if (!std::isfinite(size)) {
        Debug::LogError(fmt::format("RectTransform.SetSizeWithCurrentAnchors: {} is not a finite size; ignored.", size));
        return;
    }
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // ChildFrame's size formula solved for the delta: 300 wide in a parent of 800 with anchors 0
    // to 1 stores -500. The anchors stay, so a later change of the parent's size still changes the
    // result.
    delta[i] = size - parentSize()[i] * (aMax[i] - aMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    if (!std::isfinite(inset) || !std::isfinite(size)) {
        Debug::LogError(fmt::format("RectTransform.SetInsetAndSizeFromParentEdge: inset {} and size {} must be finite; ignored.", inset, size));
        return;
    }
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    aMin[i] = anchor;
    aMax[i] = anchor;
    delta[i] = size;
    // The inset runs inwards from the edge, hence the minus sign at the far end. Top with inset
    // 10, size 40 and pivot 0.5 gives -30, which puts the upper edge at -10.
    anchored[i] = fromEnd ? -inset - size * (1.0f - pivotValue[i]) : inset + size * pivotValue[i];
}

Rect RectTransform::rect() const { return LocalRectOf(FrameOf(gameObject())); }

Vector2 RectTransform::parentSize() const { return FrameOf(gameObject(), false).size; }

// Skips ancestors without a RectTransform, as FrameOf does when folding.
RectTransform* RectTransform::parentRect() const
{
    if (RootCanvasOn(gameObject()))
        return nullptr;
    for (const GameObject* p = gameObject().ParentObject(); p; p = p->ParentObject())
        if (auto* rt = p->GetComponent<RectTransform>())
            return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const { return Canvas::FindFor(gameObject()); }

float RectTransform::rootScaleFactor() const
{
    const Canvas* c = canvas();
    return c ? c->rootCanvas().scaleFactor() : 1.0f;
}

// Lower-left, upper-left, upper-right, lower-right as seen in local space, given in canvas units.
std::array<Vector2, 4> RectTransform::GetWorldCorners() const
{
    const Frame f = FrameOf(gameObject());
    const Rect r = LocalRectOf(f);
    return {Apply(f.toCanvas, {r.x, r.y}), Apply(f.toCanvas, {r.x, r.y + r.height}),
            Apply(f.toCanvas, {r.x + r.width, r.y + r.height}), Apply(f.toCanvas, {r.x + r.width, r.y})};
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const
{
    auto corners = GetWorldCorners();
    const float s = rootScaleFactor();
    for (Vector2& c : corners)
        c *= s;
    return corners;
}

Rect RectTransform::canvasRect() const { return Bounds(GetWorldCorners()); }
Rect RectTransform::screenRect() const { return Bounds(GetScreenCorners()); }

Vector2 RectTransform::LocalToCanvas(Vector2 local) const { return Apply(FrameOf(gameObject()).toCanvas, local); }

// A collapsed rectangle has no inverse and gives NaN, which callers must expect.
Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const
{
    const glm::mat3 m = FrameOf(gameObject()).toCanvas;
    if (!Invertible(m))
        return Vector2(std::numeric_limits<float>::quiet_NaN());
    return Apply(glm::inverse(m), canvasPoint);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const
{
    return CanvasToLocal(screenPoint / rootScaleFactor());
}

// Testing in local space accounts for rotation and scale. A NaN point from a collapsed rectangle
// fails the comparisons, so nothing hits it. A width of -20 with pivot 0.5 runs from 10 to -10,
// which min and max put in order.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const
{
    const Vector2 p = ScreenToLocal(screenPoint);
    const Rect r = rect();
    // Inclusive on every edge, and tolerant of negative sizes.
    const float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    const float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

Vector2 RectTransform::canvasPosition() const { return LocalToCanvas(Vector2(0.0f)); }

void RectTransform::SetCanvasPosition(Vector2 canvasPoint)
{
    if (!Accept(canvasPoint, "canvasPosition"))
        return;
    // RootFrame does not read the anchored position, so storing one here would move nothing.
    if (RootCanvasOn(gameObject())) {
        Debug::LogWarning("RectTransform.SetCanvasPosition: a root canvas is placed by the screen; ignored.");
        return;
    }
    const Frame pf = FrameOf(gameObject(), false);
    if (!Invertible(pf.toCanvas)) {
        Debug::LogWarning("RectTransform.SetCanvasPosition: the parent rectangle is collapsed (scale 0); ignored.");
        return;
    }
    // The pivot's place in the parent frame moves one for one with the anchored position.
    const Vector2 target = Apply(glm::inverse(pf.toCanvas), canvasPoint);
    // Both points go through the same inverse, so the anchor and pivot terms cancel in the
    // difference. Under a parent scaled by 2, a move of 100 canvas units adds 50.
    const Vector2 current = Apply(glm::inverse(pf.toCanvas), canvasPosition());
    anchored += target - current;
}

Vector2 RectTransform::screenPosition() const { return canvasPosition() * rootScaleFactor(); }

void RectTransform::SetScreenPosition(Vector2 screenPoint) { SetCanvasPosition(screenPoint / rootScaleFactor()); }

} // namespace Platform
