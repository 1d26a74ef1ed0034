#pragma once
// Tyre friction as a function of slip: a smooth rise from (0,0) to the extremum, a smooth fall
// (or rise) to the asymptote, flat beyond. The values are load coefficients: the tyre force is
// Evaluate(slip) times the wheel's normal load.
//
// Shape (both pieces cubic Hermite, u the piece's normalised slip):
//   0 <= s <= extremumSlip:   start tangent 2 x chord slope, zero tangent at the extremum, which
//                             reduces to extremumValue * u * (2 - u)
//   extremumSlip .. asymptoteSlip: zero tangents at both ends,
//                             extremumValue + (asymptoteValue - extremumValue) * (3u^2 - 2u^3)
//   s >= asymptoteSlip:       asymptoteValue
// The curve is odd (negative slip gives the negated value) and everything is times stiffness.
#include <algorithm>
#include <cmath>

namespace Platform {

struct WheelFrictionCurve {
    float extremumSlip = 1.0f;      // slip at the peak
    float extremumValue = 20000.0f; // value at the peak (load coefficient)
    float asymptoteSlip = 2.0f;     // slip where the curve turns flat
    float asymptoteValue = 10000.0f;
    float stiffness = 1.0f;         // multiplier on both values

    // The signed curve value times stiffness; 0 for NaN slip. Inline: a wheel asks for it dozens
    // of times a step.
    float Evaluate(float slip) const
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

    // Forward and sideways curves a new wheel collider starts with.
    static WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

} // namespace Platform
