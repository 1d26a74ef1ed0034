/*
 * Mixes two camera states into a third, the step from which brains build their blended picture.
 */
#include "platform/camera/CameraStateData.h"

#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"

namespace Platform {

CameraStateData CameraStateData::Lerp(const CameraStateData& a, const CameraStateData& b, float t)
{
    // Clamped once here because the linear helpers below do not clamp; fields of view 60 and 40 at
    // t = 0.25 give 55.
    t = Mathf::Clamp01(t);
    CameraStateData out;
    out.position = VectorMath::LerpUnclamped(a.position, b.position, t);
    out.rotation = QuaternionMath::Slerp(a.rotation, b.rotation, t);
    out.lens.fieldOfView = Mathf::LerpUnclamped(a.lens.fieldOfView, b.lens.fieldOfView, t);
    out.lens.nearClipPlane = Mathf::LerpUnclamped(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
    out.lens.farClipPlane = Mathf::LerpUnclamped(a.lens.farClipPlane, b.lens.farClipPlane, t);
    return out;
}

} // namespace Platform
