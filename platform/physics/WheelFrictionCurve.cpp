#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float WheelFrictionCurve::Evaluate(float slip) const
{
    if (std::isnan(slip) || slip == 0.0f)
        return 0.0f;
    const float s = std::fabs(slip);
    // Authoring slips out of order: the extremum wins and the asymptote starts no earlier.
    const float se = std::max(extremumSlip, 0.0f);
    const float sa = std::max(asymptoteSlip, se);
    float value;
    if (s >= sa) {
        value = (sa > se || s > se) ? asymptoteValue : extremumValue;
    } else if (s <= se) {
        const float u = s / se; // se > 0 here: s > 0 and s <= se
        value = extremumValue * u * (2.0f - u);
    } else {
        const float u = (s - se) / (sa - se);
        value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    }
    return std::copysign(value * stiffness, slip);
}

} // namespace Platform
