#pragma once
// A strip left behind a moving object (skid marks, smoke lines). While emitting, each render
// pass adds the object's world position once it has moved minVertexDistance from the last point;
// points older than `time` fade out and are dropped. The points live in a buffer of maxPoints
// made once, so a running trail allocates nothing per frame (the oldest point gives way when
// the buffer is full).
#include <span>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Renderer.h"

namespace Platform {

class TrailRenderer : public Renderer {
public:
    static constexpr int MaxPoints = 256;

    TrailRenderer() { preparesFrames = true; }

    bool emitting = true;
    float time = 5.0f;               // s a point lives
    float minVertexDistance = 0.1f;  // world units between recorded points
    float startWidth = 0.1f;         // world units, at the newest point
    float endWidth = 0.0f;           // world units, at the oldest point
    float widthMultiplier = 1.0f;    // scales both widths (a boosted trail widens as a whole)
    Color startColor;                // at the newest point
    Color endColor;                  // at a point `time` old

    // Width and colour of a point of the given age, read linearly between the newest point and
    // one `time` old.
    float WidthAt(float age) const;
    Color ColorAt(float age) const;

    struct Point {
        Vector3 position{0.0f};
        float age = 0.0f; // s since recorded
    };

    // Drops every point (a teleported car must not draw a trail across the map).
    void Clear() { points.clear(); }
    int positionCount() const { return static_cast<int>(points.size()); }
    Vector3 GetPosition(int index) const; // oldest first
    std::span<const Point> Points() const { return points; }

    Bounds bounds() const override;

protected:
    void PrepareFrame(float deltaTime) override;

private:
    std::vector<Point> points;
};

} // namespace Platform
