#include "game/world/PickupMotionController.h"

#include <cmath>

#include "platform/core/Time.h"

namespace Kestova {

void PickupMotionController::Refresh()
{
    const auto frame = static_cast<std::int64_t>(Platform::Time::frameCount());
    if (frame == cachedFrame)
        return;
    cachedFrame = frame;
    const float t = Platform::Time::time();
    const float degrees = std::fmod(t * RotationSpeed, 360.0f);
    rotation = glm::angleAxis(glm::radians(degrees), Platform::Vector3{0.0f, 1.0f, 0.0f});
    bobOffset = std::sin(t * BobSpeed) * BobHeight;
}

Platform::Quaternion PickupMotionController::Rotation()
{
    Refresh();
    return rotation;
}

float PickupMotionController::BobOffset()
{
    Refresh();
    return bobOffset;
}

} // namespace Kestova
