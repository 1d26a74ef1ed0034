/*
 * Keeps a line's points as a flat list and computes the box that contains the drawn strip. The
 * setters resize or write that list and the getter reads it; single-point access outside the
 * current count is logged and changes nothing, so the count has to be set before points are
 * written one by one. Whether the points are world or local positions is decided only in bounds(),
 * at the moment it is called.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
void OutOfRange(const LineRenderer& line, int index)
{
    Debug::LogError("LineRenderer on '" + line.gameObject().GetName() + "': position index " + std::to_string(index) +
                    " is out of range (" + std::to_string(line.positionCount()) + " positions).");
}
} // namespace

void LineRenderer::SetPositionCount(int count)
{
    if (count < 0) {
        Debug::LogError("LineRenderer on '" + gameObject().GetName() + "': position count " + std::to_string(count) +
                        " is negative; kept " + std::to_string(positionCount()) + ".");
        return;
    }
    // resize keeps the capacity when shrinking, so a count that goes back up does not allocate.
    points.resize(static_cast<std::size_t>(count), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, Vector3 position)
{
    if (index < 0 || index >= positionCount()) {
        OutOfRange(*this, index);
        return;
    }
    points[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount()) {
        OutOfRange(*this, index);
        return Vector3(0.0f);
    }
    return points[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions)
{
    // A span into our own points can only shrink the count, which never moves the storage.
    if (positions.size() != points.size())
        points.resize(positions.size());
    std::copy(positions.begin(), positions.end(), points.begin());
}

Bounds LineRenderer::bounds() const
{
    // With no points there is nothing to enclose, so the box collapses to the object's position.
    if (points.empty())
        return Bounds{transform().position(), Vector3(0.0f)};
    const glm::mat4 world = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
    Vector3 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 p = useWorldSpace ? points[i] : Vector3(world * Vector4(points[i], 1.0f));
        // The first point seeds both corners; starting from zero would stretch the box to the
        // world origin.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    // The half width is added after the transform, in world units, so the object's scale does not
    // change it. Widths 0.1 and 0.4 grow the box by 0.2 on every side.
    const float half = std::max(startWidth, endWidth) * 0.5f;
    return Bounds::FromMinMax(lo - Vector3(half), hi + Vector3(half));
}

} // namespace Platform
