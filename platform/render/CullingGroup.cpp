/*
 * Sorts spheres into distance bands, tests them against a camera's frustum and reports what
 * changed. The setters fill the spheres, distances and reference point; Evaluate() then writes the
 * per-sphere arrays that IsVisible(), GetDistance() and the queries read, so those lag behind the
 * setters until the next pass. Those arrays always have the length of the sphere list, while the
 * used count limits how much of it is evaluated. Events go out only after the whole pass, so a
 * callback sees finished results for every sphere.
 */
#include "platform/render/CullingGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Guarded.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

std::vector<CullingGroup*>& CullingGroup::All()
{
    static std::vector<CullingGroup*> groups;
    return groups;
}

void CullingGroup::ForgetCamera(const Camera* camera)
{
    // Compares addresses only, so this may run from the camera's destructor.
    for (CullingGroup* g : All())
        if (g->targetCamera == camera)
            g->targetCamera = nullptr;
}

CullingGroup::CullingGroup()
{
    // Registered even without an engine, so that a destroyed camera is still cleared from this
    // group.
    All().push_back(this);
    if (Engine* engine = Engine::Current())
        system = &RenderSystem::For(*engine);
    else
        Debug::LogWarning("A CullingGroup was made with no engine running; it will never be evaluated.");
}

CullingGroup::~CullingGroup()
{
    // Set only while a callback is running: it tells the Evaluate() call below on the stack that
    // its members are gone.
    if (deadFlag)
        *deadFlag = true;
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CullingGroup::Dispose()
{
    // Evaluate() tests this flag before it indexes the arrays again, which is what lets a callback
    // empty them in mid-loop.
    disposed = true;
    system = nullptr;
    onStateChanged = nullptr;
    targetCamera = nullptr;
    referenceTransform.Reset();
    spheres.clear();
    distances.clear();
    visible.clear();
    wasVisible.clear();
    band.clear();
    previousBand.clear();
    used = 0;
}

void CullingGroup::ResetState(int from)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < visible.size(); ++i) {
        // Current and previous are cleared together, so a sphere leaving the used range raises no
        // event of its own.
        visible[i] = wasVisible[i] = 0;
        band[i] = previousBand[i] = 0;
    }
}

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> newSpheres)
{
    spheres = std::move(newSpheres);
    const std::size_t n = spheres.size();
    // resize() leaves surviving entries alone and zeroes only added ones, so replacing the list
    // does not report unchanged spheres again. A shorter list drops the tail's state.
    visible.resize(n, 0);
    wasVisible.resize(n, 0);
    band.resize(n, 0);
    previousBand.resize(n, 0);
    used = static_cast<int>(n);
}

void CullingGroup::SetBoundingSphereCount(int count)
{
    const int size = static_cast<int>(spheres.size());
    if (count < 0 || count > size) {
        Debug::LogError("CullingGroup: bounding sphere count " + std::to_string(count) + " is outside the " + std::to_string(size) +
                        " spheres set; using " + std::to_string(std::clamp(count, 0, size)) + ".");
        count = std::clamp(count, 0, size);
    }
    used = count;
    // With 5 spheres and a count of 3, entries 3 and 4 are reset; raising the count later makes
    // them start as new.
    ResetState(count);
}

void CullingGroup::SetBoundingSphere(int index, BoundingSphere sphere)
{
    if (index < 0 || index >= static_cast<int>(spheres.size())) {
        Debug::LogError("CullingGroup: bounding sphere index " + std::to_string(index) + " is out of range (" +
                        std::to_string(spheres.size()) + " spheres).");
        return;
    }
    spheres[static_cast<std::size_t>(index)] = sphere;
}

void CullingGroup::SetBoundingDistances(std::vector<float> newDistances)
{
    for (std::size_t i = 0; i < newDistances.size(); ++i) {
        const float d = newDistances[i];
        // The negated comparison also refuses equal neighbours. Zero is accepted as the first
        // distance, and an empty list passes, which leaves a single band. Checking everything
        // before the move keeps the old list intact on failure.
        if (std::isnan(d) || d < 0.0f || (i > 0 && !(d > newDistances[i - 1]))) {
            Debug::LogError("CullingGroup: bounding distances must be positive and increasing (distance " + std::to_string(i) +
                            " is not); the old distances are kept.");
            return;
        }
    }
    distances = std::move(newDistances);
}

void CullingGroup::SetDistanceReferencePoint(Vector3 point)
{
    referenceTransform.Reset();
    referencePoint = point;
}

void CullingGroup::SetDistanceReferencePoint(Transform* transform)
{
    // The position is copied at once, so there is a point to fall back on if the transform goes
    // away before the next pass. With nullptr the last copied point stays in use.
    if (transform)
        referencePoint = transform->position();
    referenceTransform = transform;
}

bool CullingGroup::IsVisible(int index) const
{
    if (index < 0 || index >= static_cast<int>(visible.size())) {
        Debug::LogError("CullingGroup::IsVisible: index " + std::to_string(index) + " is out of range (" + std::to_string(visible.size()) +
                        " spheres).");
        return false;
    }
    return visible[static_cast<std::size_t>(index)] != 0;
}

int CullingGroup::GetDistance(int index) const
{
    if (index < 0 || index >= static_cast<int>(band.size())) {
        Debug::LogError("CullingGroup::GetDistance: index " + std::to_string(index) + " is out of range (" + std::to_string(band.size()) +
                        " spheres).");
        return 0;
    }
    return band[static_cast<std::size_t>(index)];
}

namespace {
// Writes matching indices in ascending order and stops when the result is full, so a return equal
// to its size may mean more matches exist. With matches 0, 2 and 4 and room for two, it writes 0
// and 2 and returns 2.
template <class Match>
int Query(int used, std::span<int> result, Match match)
{
    int written = 0;
    for (int i = 0; i < used && written < static_cast<int>(result.size()); ++i)
        if (match(static_cast<std::size_t>(i)))
            result[static_cast<std::size_t>(written++)] = i;
    return written;
}
} // namespace

int CullingGroup::QueryIndices(bool isVisible, std::span<int> result) const
{
    return Query(used, result, [&](std::size_t i) { return (visible[i] != 0) == isVisible; });
}

int CullingGroup::QueryIndices(int distanceIndex, std::span<int> result) const
{
    return Query(used, result, [&](std::size_t i) { return band[i] == distanceIndex; });
}

int CullingGroup::QueryIndices(bool isVisible, int distanceIndex, std::span<int> result) const
{
    return Query(used, result, [&](std::size_t i) { return (visible[i] != 0) == isVisible && band[i] == distanceIndex; });
}

void CullingGroup::Evaluate()
{
    // Not again from inside its own callback.
    if (disposed || deadFlag)
        return;
    if (Transform* t = referenceTransform.Get())
        referencePoint = t->position();
    // Without a live camera the default frustum is never tested, because the visibility expression
    // stops early; bands are still computed.
    const bool cameraLive = targetCamera && targetCamera->isActiveAndEnabled();
    const Frustum frustum = cameraLive ? Frustum::FromCamera(*targetCamera) : Frustum{};
    const int bandCount = static_cast<int>(distances.size());

    for (std::size_t i = 0; i < static_cast<std::size_t>(used); ++i) {
        // The old state is saved before being overwritten. This happens even with no callback set,
        // so changes from such passes are not reported later.
        wasVisible[i] = visible[i];
        previousBand[i] = band[i];
        const BoundingSphere& s = spheres[i];
        const float radius = std::max(s.radius, 0.0f);
        // To the nearest surface point: a sphere straddling a boundary sits in the nearer band.
        const float distance = std::max(glm::distance(s.position, referencePoint) - radius, 0.0f);
        int b = 0;
        // With distances 10 and 25, a sphere of radius 5 whose centre is 30 away measures 25 and
        // stays in band 1. At 36 it measures 31, reaches band 2 and is forced invisible.
        while (b < bandCount && distance > distances[static_cast<std::size_t>(b)])
            ++b;
        band[i] = b;
        const bool beyondLast = bandCount > 0 && b == bandCount;
        visible[i] = cameraLive && !beyondLast && frustum.Intersects(s.position, radius);
    }

    if (!onStateChanged)
        return;
    // The callback may replace itself, dispose or even delete the group: run it from a local and
    // notice the deletion through a flag on the stack.
    auto callback = std::move(onStateChanged);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; the test
    // after the loop relies on that to detect a replacement.
    onStateChanged = nullptr;
    bool dead = false;
    deadFlag = &dead;
    // The used count is read again on each turn because a callback may change the spheres; entries
    // it adds have equal current and previous state and are skipped.
    for (std::size_t i = 0; i < static_cast<std::size_t>(used) && !disposed; ++i) {
        if (visible[i] == wasVisible[i] && band[i] == previousBand[i])
            continue;
        const CullingGroupEvent e{static_cast<int>(i), visible[i] != 0, wasVisible[i] != 0, band[i], previousBand[i]};
        Guarded("a culling group callback", [&] { callback(e); });
        // Returns without touching any member, since the group no longer exists; even clearing the
        // flag would write to freed memory.
        if (dead)
            return;
    }
    deadFlag = nullptr;
    // A replacement installed by the callback is kept and first runs in the next pass. After
    // Dispose() nothing is put back.
    if (!onStateChanged && !disposed)
        onStateChanged = std::move(callback);
}

} // namespace Platform
