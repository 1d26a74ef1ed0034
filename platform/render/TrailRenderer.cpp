/*
 * Keeps trail points oldest first and updates them in PrepareFrame: ages grow, expired points
 * leave the front, and the current position may join the back. New points are appended with age 0,
 * so with non-negative frame times ages never rise from front to back, which the expiry search
 * relies on.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"

namespace Platform {

Vector3 TrailRenderer::GetPosition(int index) const
{
    return index >= 0 && index < positionCount() ? points[static_cast<std::size_t>(index)].position : Vector3(0.0f);
}

namespace {

// A time of zero or less yields share 1, the end values, instead of dividing by zero.
float AgeShare(float age, float time) { return time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f; }

} // namespace

float TrailRenderer::WidthAt(float age) const
{
    // With the default widths and time, age 2.5 gives t = 0.5 and a width of 0.05.
    const float t = AgeShare(age, time);
    return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

Color TrailRenderer::ColorAt(float age) const
{
    const float t = AgeShare(age, time);
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g), mix(startColor.b, endColor.b), mix(startColor.a, endColor.a)};
}

void TrailRenderer::PrepareFrame(float deltaTime)
{
    for (Point& p : points)
        p.age += deltaTime;
    const auto expired = std::find_if(points.begin(), points.end(), [this](const Point& p) { return p.age <= time; });
    points.erase(points.begin(), expired);
    // Ageing and expiry come before this test, so a trail that stops emitting still runs out.
    if (!emitting)
        return;
    const Vector3 here = transform().position();
    if (!points.empty() && glm::distance(points.back().position, here) < minVertexDistance)
        return;
    if (points.capacity() < static_cast<std::size_t>(MaxPoints))
        points.reserve(MaxPoints);
    // Dropping the oldest point at 256 keeps push_back within the reserved capacity.
    if (points.size() >= static_cast<std::size_t>(MaxPoints))
        points.erase(points.begin());
    points.push_back(Point{here, 0.0f});
}

Bounds TrailRenderer::bounds() const
{
    if (points.empty())
        return Bounds{transform().position(), Vector3(0.0f)};
    Vector3 lo = points.front().position, hi = lo;
    for (const Point& p : points) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // Pads by half the wider end; abs keeps a negative multiplier from shrinking the box.
    const float half = std::max(startWidth, endWidth) * std::abs(widthMultiplier) * 0.5f;
    return Bounds::FromMinMax(lo - Vector3(half), hi + Vector3(half));
}

} // namespace Platform
