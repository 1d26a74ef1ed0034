/*
 * Turns a progress value, clamped to 0..1, into an eased value with a closed formula for each
 * curve. It keeps no state, so calls do not depend on each other. In-out curves made of two halves
 * work on twice the progress: an "in" shape at half height up to the middle, then an "out" shape
 * from 0.5 to 1. The back and elastic curves leave the range 0..1 on the way, so callers must cope
 * with values outside it.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;
constexpr float kBack = 1.70158f;
// About 2.595. It doubles the overshoot of each half from 10% to 20%, which the halving in
// InOutBack brings back to about 10% of the whole range.
constexpr float kBackInOut = kBack * 1.525f;
// The tween service passes 1.70158 as the elastic amplitude; being >= 1 it is used as is and
// shifts the phase to p / 2pi * asin(1 / a) instead of Penner's p / 4.
constexpr float kAmplitude = 1.70158f;
constexpr float kPeriod = 0.3f;
// Measured on v = 2u - 1, so one wave covers 0.225 of the progress.
constexpr float kPeriodInOut = 0.45f;
// A function rather than a global so no static initialisation order is involved; it folds to a
// constant.
inline float Phase(float period) { return period / kTwoPi * std::asin(1.0f / kAmplitude); }

// Four arcs of one parabola, each shifted sideways and lifted; they meet at height 1, where the
// bounces land. For u = 0.5 the second arc applies: the offset is -0.125 / 2.75, which gives
// 0.015625 + 0.75 = 0.765625.
float OutBounce(float u)
{
    if (u < 1.0f / 2.75f)
        return 7.5625f * u * u;
    if (u < 2.0f / 2.75f) {
        u -= 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    u -= 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}

// The same curve turned by half a turn, so the small bounces come first and the big one last.
float InBounce(float u) { return 1.0f - OutBounce(1.0f - u); }

} // namespace

float Evaluate(Ease ease, float u)
{
    // The formulas rely on this range: the circular curves, for one, would take the root of a
    // negative number beyond it.
    u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    const float w = 2.0f * u;
    switch (ease) {
    case Ease::Linear: return u;

    case Ease::InSine: return 1.0f - std::cos(u * kHalfPi);
    case Ease::OutSine: return std::sin(u * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * u) - 1.0f);

    case Ease::InQuad: return u * u;
    case Ease::OutQuad: return -u * (u - 2.0f);
    // For u = 0.75, w is 1.5 and the second half gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
    case Ease::InOutQuad: return w < 1.0f ? 0.5f * w * w : -0.5f * ((w - 1.0f) * (w - 3.0f) - 1.0f);

    case Ease::InCubic: return u * u * u;
    case Ease::OutCubic: { const float v = u - 1.0f; return v * v * v + 1.0f; }
    case Ease::InOutCubic: {
        if (w < 1.0f)
            return 0.5f * w * w * w;
        // v runs from -1 to 0 over the second half; u = 0.75 gives v = -0.5 and a result of
        // 0.9375.
        const float v = w - 2.0f;
        return 0.5f * (v * v * v + 2.0f);
    }

    case Ease::InQuart: return u * u * u * u;
    // An even power loses the sign of v, so it is subtracted from 1 where the cubic and quintic
    // curves add theirs.
    case Ease::OutQuart: { const float v = u - 1.0f; return -(v * v * v * v - 1.0f); }
    case Ease::InOutQuart: {
        if (w < 1.0f)
            return 0.5f * w * w * w * w;
        const float v = w - 2.0f;
        return -0.5f * (v * v * v * v - 2.0f);
    }

    case Ease::InQuint: return u * u * u * u * u;
    case Ease::OutQuint: { const float v = u - 1.0f; return v * v * v * v * v + 1.0f; }
    case Ease::InOutQuint: {
        if (w < 1.0f)
            return 0.5f * w * w * w * w * w;
        const float v = w - 2.0f;
        return 0.5f * (v * v * v * v * v + 2.0f);
    }

    // The special-cased ends make tiny jumps of about 2^-10; that is the curve as published.
    case Ease::InExpo: return u == 0.0f ? 0.0f : std::exp2(10.0f * (u - 1.0f));
    case Ease::OutExpo: return u == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * u);
    case Ease::InOutExpo:
        // Without the two tests the ends would be off by 0.5 * 2^-10, about 0.0005.
        if (u == 0.0f)
            return 0.0f;
        if (u == 1.0f)
            return 1.0f;
        return w < 1.0f ? 0.5f * std::exp2(10.0f * (w - 1.0f)) : 0.5f * (2.0f - std::exp2(-10.0f * (w - 1.0f)));

    case Ease::InCirc: return -(std::sqrt(1.0f - u * u) - 1.0f);
    case Ease::OutCirc: { const float v = u - 1.0f; return std::sqrt(1.0f - v * v); }
    case Ease::InOutCirc: {
        if (w < 1.0f)
            return -0.5f * (std::sqrt(1.0f - w * w) - 1.0f);
        const float v = w - 2.0f;
        return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
    }

    // Dips to about -0.1 near u = 0.42 before it rises.
    case Ease::InBack: return u * u * ((kBack + 1.0f) * u - kBack);
    case Ease::OutBack: { const float v = u - 1.0f; return v * v * ((kBack + 1.0f) * v + kBack) + 1.0f; }
    case Ease::InOutBack: {
        if (w < 1.0f)
            return 0.5f * (w * w * ((kBackInOut + 1.0f) * w - kBackInOut));
        const float v = w - 2.0f;
        return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
    }

    case Ease::InElastic: {
        if (u == 0.0f || u == 1.0f)
            return u;
        const float v = u - 1.0f;
        return -(kAmplitude * std::exp2(10.0f * v) * std::sin((v - Phase(kPeriod)) * kTwoPi / kPeriod));
    }
    case Ease::OutElastic:
        if (u == 0.0f || u == 1.0f)
            return u;
        // The phase makes amplitude times sine exactly -1 at u = 0, so the curve starts from 0
        // although the amplitude is above 1.
        return kAmplitude * std::exp2(-10.0f * u) * std::sin((u - Phase(kPeriod)) * kTwoPi / kPeriod) + 1.0f;
    case Ease::InOutElastic: {
        if (u == 0.0f || u == 1.0f)
            return u;
        // v runs from -1 to 1 and the swing is widest at the centre. There the wave is -1 /
        // kAmplitude, so both branches give 0.5 and join without a jump.
        const float v = w - 1.0f;
        const float wave = std::sin((v - Phase(kPeriodInOut)) * kTwoPi / kPeriodInOut);
        if (w < 1.0f)
            return -0.5f * kAmplitude * std::exp2(10.0f * v) * wave;
        return 0.5f * kAmplitude * std::exp2(-10.0f * v) * wave + 1.0f;
    }

    case Ease::InBounce: return InBounce(u);
    case Ease::OutBounce: return OutBounce(u);
    // For u = 0.25, InBounce(0.5) is 0.234375, halved to about 0.117.
    case Ease::InOutBounce: return u < 0.5f ? InBounce(w) * 0.5f : OutBounce(w - 1.0f) * 0.5f + 0.5f;
    }
    // A value that matches no case above is treated as linear.
    return u;
}

} // namespace Platform
