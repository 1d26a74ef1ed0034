/*
 * Records where an object has been as a list of points, oldest at the front and newest at the
 * back. PrepareFrame ages the points, drops the expired ones and then may append the current
 * position; bounds and GetPosition read the same list.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"

namespace Platform {

Vector3 TrailRenderer::GetPosition(int index) const
{
    return index >= 0 && index < positionCount() ? points[static_cast<std::size_t>(index)].position : Vector3(0.0f);
}

void TrailRenderer::PrepareFrame(float deltaTime)
{
    for (Point& p : points)
        p.age += deltaTime;
    // All points age together and new ones start at 0, so ages fall towards the back and the first
    // survivor ends the expired run. With time 5, ages 6, 5.5, 5 and 1 lose the first two.
    const auto expired = std::find_if(points.begin(), points.end(), [this](const Point& p) { return p.age <= time; });
    points.erase(points.begin(), expired);
    // Tested after ageing, so a trail that stopped emitting still runs out.
    if (!emitting)
        return;
    const Vector3 here = transform().position();
    if (!points.empty() && glm::distance(points.back().position, here) < minVertexDistance)
        return;
    if (points.capacity() < static_cast<std::size_t>(MaxPoints))
        points.reserve(MaxPoints);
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
    // Points are centre positions, so the box grows by half the wider end: widths 0.1 and 0 add
    // 0.05 on each side.
    const float half = std::max(startWidth, endWidth) * 0.5f;
    return Bounds::FromMinMax(lo - Vector3(half), hi + Vector3(half));
}

} // namespace Platform
