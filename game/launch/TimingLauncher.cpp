#include "game/launch/TimingLauncher.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace Kestova {

void TimingLauncher::SetPower(float power01)
{
    power = std::isfinite(power01) ? Platform::Mathf::Clamp01(power01) : 0.0f;
}

Platform::Vector3 TimingLauncher::GetLaunchVelocity() const
{
    // Elevation against the world's up, whatever the launcher's own tilt.
    return ComputeVelocity(transform().forward(), {0.0f, 1.0f, 0.0f}, angle, power);
}

} // namespace Kestova
