#include "platform/camera/CameraMath.h"

#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"

namespace Platform::CameraMath {

Quaternion Heading(Quaternion rotation)
{
    const Vector3 forward = rotation * Vector3(0.0f, 0.0f, 1.0f);
    Vector3 flat(forward.x, 0.0f, forward.z);
    if (VectorMath::SqrMagnitude(flat) < 1e-8f) {
        // Looking straight down the top of the view points ahead; straight up it points back.
        const Vector3 up = rotation * Vector3(0.0f, 1.0f, 0.0f);
        flat = forward.y < 0.0f ? Vector3(up.x, 0.0f, up.z) : Vector3(-up.x, 0.0f, -up.z);
        if (VectorMath::SqrMagnitude(flat) < 1e-8f)
            return QuaternionMath::Identity();
    }
    return QuaternionMath::LookRotation(VectorMath::Normalize(flat), Vector3(0.0f, 1.0f, 0.0f));
}

} // namespace Platform::CameraMath
