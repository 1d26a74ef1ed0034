/*
 * Turns a blend style and its progress into a weight, mostly through one cubic curve whose end
 * slopes set the feel of the style.
 */
#include "platform/camera/CameraBlendDefinition.h"

#include "platform/math/Mathf.h"

namespace Platform {

namespace {

// Cubic Hermite from (0, 0) to (1, 1) with the given end tangents.
float Hermite(float u, float m0, float m1)
{
    const float u2 = u * u, u3 = u2 * u;
    return (u3 - 2.0f * u2 + u) * m0 + (-2.0f * u3 + 3.0f * u2) + (u3 - u2) * m1;
}

} // namespace

float CameraBlendDefinition::Duration() const
{
    // Written as a negated test so that a NaN time also counts as a cut.
    return style == Style::Cut || !(time > 0.0f) ? 0.0f : time;
}

float CameraBlendDefinition::Weight(float u) const
{
    u = Mathf::Clamp01(u);
    float w = 1.0f;
    switch (style) {
    case Style::Cut: w = 1.0f; break;
    case Style::EaseInOut: w = Hermite(u, 0.0f, 0.0f); break;
    case Style::EaseIn: w = Hermite(u, 1.4f, 0.0f); break;
    case Style::EaseOut: w = Hermite(u, 0.0f, 1.4f); break;
    // With end slopes 0 and 3 the cubic reduces to u cubed: u = 0.5 gives 0.125, against 0.875 for
    // HardOut.
    case Style::HardIn: w = Hermite(u, 0.0f, 3.0f); break;
    case Style::HardOut: w = Hermite(u, 3.0f, 0.0f); break;
    case Style::Linear: w = u; break;
    }
    return Mathf::Clamp01(w);
}

} // namespace Platform
