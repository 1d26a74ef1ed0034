#pragma once
// Visibility and distance bands for many cheap spheres (chunks, props) without a renderer each.
// Evaluated once per frame by the render pass, after the late updates and the cameras:
//   - band: the distance from the reference point to the sphere's nearest surface point, placed
//     in the distances [d0 < d1 < ... < dn-1]: band i is "up to di" (inclusive), band n is beyond
//     the last; with no distances every sphere is in band 0;
//   - visible: inside the target camera's view (frustum), and not in band n (beyond the last
//     distance is forced invisible; make the last distance +infinity to avoid that); no target
//     camera (or a disabled or destroyed one) sees nothing;
//   - onStateChanged runs after the whole group's pass, once per sphere whose visibility or band
//     changed. Queries return the last pass's results.
// Before the first pass every sphere is invisible in band 0, and the first pass reports every
// sphere that differs from that (so initially visible spheres "become visible").
//
// The group belongs to the engine current when it was made; it is safe to outlive that engine
// (it then simply stops being evaluated) and a destroyed target camera or reference transform
// is forgotten, never read.
#include <functional>
#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/render/BoundingSphere.h"
#include "platform/render/CullingGroupEvent.h"

namespace Platform {

class Camera;
class RenderSystem;
class Transform;

class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // Forgotten (set to nullptr) when the camera is destroyed.
    Camera* targetCamera = nullptr;
    std::function<void(const CullingGroupEvent&)> onStateChanged;

    // Also sets the used count to the array's size. Spheres that keep their index keep their
    // state; new ones start invisible in band 0.
    void SetBoundingSpheres(std::vector<BoundingSphere> spheres);
    // How many of the spheres are evaluated (clamped to the array); spheres beyond it return to
    // the initial state.
    void SetBoundingSphereCount(int count);
    int BoundingSphereCount() const { return used; }
    // Moving spheres in place (no allocation); seen by the next pass.
    std::span<BoundingSphere> BoundingSpheres() { return spheres; }
    void SetBoundingSphere(int index, BoundingSphere sphere);

    // Increasing distances (world units); values that do not increase are refused with an
    // engine-log error.
    void SetBoundingDistances(std::vector<float> distances);
    void SetDistanceReferencePoint(Vector3 point);
    // Follows the transform (its position at each pass); nullptr goes back to the last point.
    void SetDistanceReferencePoint(Transform* transform);

    // Last pass's results; an index out of range logs an error and reads invisible / band 0.
    bool IsVisible(int index) const;
    int GetDistance(int index) const;
    // Indices (in order) of spheres that are visible (or not); fills `result`, returns the count
    // written.
    int QueryIndices(bool visible, std::span<int> result) const;
    // Indices of spheres in band `distanceIndex` (and, if given, of that visibility).
    int QueryIndices(int distanceIndex, std::span<int> result) const;
    int QueryIndices(bool visible, int distanceIndex, std::span<int> result) const;

    // Stops evaluation and drops spheres, bands and the callback; the group stays usable as an
    // empty one. Safe to call twice, and from the callback.
    void Dispose();
    bool IsDisposed() const { return disposed; }
    // True while the group is evaluated by a running engine's render pass.
    bool IsAttached() const { return system != nullptr; }

    // The render pass; runs the callback. Public for a drawing backend that culls itself.
    void Evaluate();

private:
    friend class RenderSystem;
    friend class Camera;
    static void ForgetCamera(const Camera* camera);
    // Every live group of the process, whichever engine it belongs to.
    static std::vector<CullingGroup*>& All();
    void ResetState(int from);

    std::vector<BoundingSphere> spheres;
    std::vector<float> distances;
    // Current and previous pass per sphere.
    std::vector<unsigned char> visible, wasVisible;
    std::vector<int> band, previousBand;
    int used = 0;
    Vector3 referencePoint{0.0f};
    Ref<Transform> referenceTransform;
    RenderSystem* system = nullptr;
    bool* deadFlag = nullptr; // set while the callback runs, to notice the group being deleted
    bool disposed = false;
};

} // namespace Platform
