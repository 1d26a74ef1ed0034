#pragma once
// A polyline drawn as a camera-facing strip whose width runs from startWidth to endWidth.
// Rewriting the points with an unchanged count never allocates (the rope band does it every
// frame); changing the count allocates only when it grows past what was ever held.
#include <span>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Renderer.h"

namespace Platform {

class LineRenderer : public Renderer {
public:
    float startWidth = 0.1f; // world units
    float endWidth = 0.1f;   // world units
    Color startColor;
    Color endColor;
    bool useWorldSpace = true; // false: points are in the object's local space
    bool loop = false;         // joins the last point to the first

    int positionCount() const { return static_cast<int>(points.size()); }
    // New points are at the origin. Negative counts are refused (engine-log error).
    void SetPositionCount(int count);
    // Index out of range: engine-log error, nothing written / zero returned.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Also sets the count to the span's size.
    void SetPositions(std::span<const Vector3> positions);
    std::span<const Vector3> GetPositions() const { return points; }

    // Around the points (in world space), grown by half the widest width.
    Bounds bounds() const override;

private:
    std::vector<Vector3> points;
};

} // namespace Platform
