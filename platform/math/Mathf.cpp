/*
 * Scalar interpolation, wrapping, angle and smoothing helpers, plus rounding to integers. The
 * angle functions reduce two headings to a shortest signed turn with DeltaAngle, itself built on
 * Repeat, and then work on an unwrapped target. The integer conversions round in double first and
 * saturate last. Nothing is remembered between calls: SmoothDamp keeps its velocity in the
 * caller's variable, which must be passed back on each step.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Platform::Mathf {

// NaN fails both comparisons and comes back unchanged.
float Clamp(float value, float min, float max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int Clamp(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value)
{
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float MoveTowards(float current, float target, float maxDelta)
{
    // Returning target itself ends the motion exactly, without stepping back and forth across it.
    // A negative maxDelta never gets in here and moves away from target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length)
{
    // Floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
    // absorbs rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    // A triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2, and t = 7 wraps to 1 and gives
    // 1.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    // Within reach, target is returned as given rather than unwrapped: from 350 to 10, a maxDelta
    // of 30 returns 10, while a maxDelta of 5 returns 355.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b)
{
    // The tolerance is a millionth of the larger magnitude. The Epsilon term keeps it above zero,
    // without which the strict comparison would call 0 and 0 different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), the decay over this step.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Kept because target is moved below when the distance is limited, and the overshoot guard
    // needs the real one.
    const float originalTarget = target;
    // Limits the distance considered, which bounds the speed only indirectly.
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Overshoot guard; also fires on current == target when the step would not pass it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothingShare(float rate, float deltaTime)
{
    return Clamp01(1.0f - std::exp(-rate * deltaTime));
}

namespace {

// Exact for every double, whatever the floating-point rounding mode is set to.
double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double down = std::floor(value);
    const double fraction = value - down;
    double result = down;
    // 2.5 has the even floor 2 and stays there; 3.5 has the odd floor 3 and goes up to 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0))
        result = down + 1.0;
    // Restores the sign lost in the addition: -0.3 has floor -1, and -1 + 1 is +0, but the result
    // must be -0.
    return result == 0.0 ? std::copysign(0.0, value) : result;
}

std::int32_t SaturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Converting an out-of-range double to an integer is undefined behaviour, so both limits are
    // tested before the cast.
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace

float Round(float value) { return static_cast<float>(RoundHalfEven(value)); }

double Round(double value) { return RoundHalfEven(value); }

std::int32_t RoundToInt(double value) { return SaturateToInt(RoundHalfEven(value)); }

std::int32_t FloorToInt(double value) { return SaturateToInt(std::floor(value)); }

std::int32_t CeilToInt(double value) { return SaturateToInt(std::ceil(value)); }

} // namespace Platform::Mathf
