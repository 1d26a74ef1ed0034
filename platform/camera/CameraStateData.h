#pragma once
// What a virtual camera computed in its last update, and what blends mix: pose and lens.
#include "platform/camera/LensSettings.h"
#include "platform/math/MathTypes.h"

namespace Platform {

struct CameraStateData {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;

    // Position and field of view linearly, rotation spherically; t clamped to [0, 1].
    static CameraStateData Lerp(const CameraStateData& a, const CameraStateData& b, float t);
};

} // namespace Platform
