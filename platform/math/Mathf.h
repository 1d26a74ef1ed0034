#pragma once
// Scalar helpers with the engine's semantics (float in, float out) and the one rounding rule the
// game uses for every integer shown or credited from a float: nearest, halves to even.
#include <cstdint>
#include <limits>

namespace Platform::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal): the engine's epsilon on platforms that keep denormals.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t); // t clamped to [0,1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value); // 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);   // in [0, length]; length <= 0 is meaningless
float PingPong(float t, float length);
float DeltaAngle(float current, float target); // degrees, in (-180, 180]
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Relative test: Approximately(0, 1e-7f) is false.
bool Approximately(float a, float b);
float Sign(float f); // +1 for 0 and -0, -1 for negatives and NaN

// Critically damped smoothing towards target. NOTE the argument order: deltaTime comes before
// maxSpeed (so maxSpeed can default), unlike the engine where deltaTime is last and implicit.
// deltaTime == 0 can leave `velocity` NaN, which then poisons later calls, as in the engine.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
// Same with the target taken by the shortest way round; the result is not wrapped into [0,360).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

// Share of the remaining distance to cover this step for exponential smoothing at `rate` (1/s):
// clamp01(1 - e^(-rate * dt)), frame-rate independent.
float SmoothingShare(float rate, float deltaTime);

// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -0.5 -> -0). Keeps the sign of zero.
float Round(float value);
double Round(double value);
// Round, then to int32. Out of range saturates to the int32 limits; NaN gives 0.
std::int32_t RoundToInt(double value);
// Same saturation and NaN rule as RoundToInt.
std::int32_t FloorToInt(double value);
std::int32_t CeilToInt(double value);

} // namespace Platform::Mathf
