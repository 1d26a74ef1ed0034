/*
 * Vector and colour math for two and three dimensions. Operations that need only lengths, dot
 * products and scaling are written once as templates, and the typed overloads forward to them.
 * Several compare squared lengths first and take a root only when a direction is needed. Where a
 * length vanishes, the functions that divide by it fall back to zero, the input or the target.
 * SmoothDamp's only memory is the velocity that the caller passes back on each step.
 */
#include "platform/math/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace Platform::VectorMath {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Magnitude(Vector3 v) { return std::sqrt(Dot(v, v)); }
float Magnitude(Vector2 v) { return std::sqrt(Dot(v, v)); }
float SqrMagnitude(Vector3 v) { return Dot(v, v); }
float SqrMagnitude(Vector2 v) { return Dot(v, v); }
float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
float Distance(Vector2 a, Vector2 b) { return Magnitude(a - b); }

// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the arguments negates the
// result.
Vector3 Cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

namespace {

template <class V> V NormalizeT(V v)
{
    const float m = Magnitude(v);
    // Short vectors give an exact zero rather than a direction made of rounding noise, so callers
    // can detect the case with ==.
    return m > 1e-5f ? v / m : V(0.0f);
}

template <class V> float AngleT(V from, V to)
{
    // One root of the product replaces two separate lengths.
    const float den = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (den < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

template <class V> V MoveTowardsT(V current, V target, float maxDelta)
{
    const V d = target - current;
    const float sq = SqrMagnitude(d);
    // Squaring would hide the sign of maxDelta, so it is tested separately: a negative value must
    // not snap to target but move away from it. The zero test comes first because there is no
    // direction to divide out when the points coincide.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta))
        return target;
    // From (0, 0) towards (3, 4) with maxDelta 2, the unit direction (0.6, 0.8) gives (1.2, 1.6).
    return current + d / std::sqrt(sq) * maxDelta;
}

template <class V> V ClampMagnitudeT(V v, float maxLength)
{
    const float sq = SqrMagnitude(v);
    // A squared length above the limit is also above zero, so the division is by a nonzero root.
    if (sq > maxLength * maxLength)
        return v / std::sqrt(sq) * maxLength;
    return v;
}

template <class V> V SmoothDampT(V current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    // The overshoot guard needs the real target, since target is moved below when the distance is
    // limited.
    const V originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = SqrMagnitude(change);
    // The whole vector is scaled, which keeps its direction; clamping each component would bend
    // the path. With an infinite maxSpeed the test is false and nothing is limited.
    if (sq > maxChange * maxChange)
        change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    V output = target + (change + temp) * e;
    // Strict, so unlike the scalar guard it never fires when current == target.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

} // namespace

Vector3 Normalize(Vector3 v) { return NormalizeT(v); }
Vector2 Normalize(Vector2 v) { return NormalizeT(v); }
// Equal means closer than 1e-5, an absolute distance that does not grow with the size of the
// vectors.
bool Equal(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < 1e-10f; }
bool Equal(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) < 1e-10f; }

float Angle(Vector3 from, Vector3 to) { return AngleT(from, to); }
float Angle(Vector2 from, Vector2 to) { return AngleT(from, to); }

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    // Positive when axis is on the same side as the cross product. For parallel or opposite
    // vectors that product is zero and Sign gives +1, so a half-turn reads +180.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

float SignedAngle(Vector2 from, Vector2 to)
{
    // The z part of the cross product gives the side: (1, 0) to (0, 1) is +90, counter-clockwise
    // with y up.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
{
    return MoveTowardsT(current, target, maxDistanceDelta);
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
{
    return MoveTowardsT(current, target, maxDistanceDelta);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeT(v, maxLength); }
Vector2 ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeT(v, maxLength); }

Vector3 Project(Vector3 v, Vector3 onNormal)
{
    const float sq = SqrMagnitude(onNormal);
    // Epsilon is the smallest positive float, so just a squared length of zero is caught here.
    if (sq < Mathf::Epsilon)
        return Vector3(0.0f);
    // Dividing by the squared length allows an onNormal of any nonzero length.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal)
{
    const float sq = SqrMagnitude(planeNormal);
    // A zero normal defines no plane, so nothing is removed from v.
    if (sq < Mathf::Epsilon)
        return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

// The normal must be unit length, as nothing here divides by its length. In 2D, (1, -1) against
// (0, 1) has dot product -1 and reflects to (1, 1).
Vector3 Reflect(Vector3 direction, Vector3 normal) { return direction - 2.0f * Dot(normal, direction) * normal; }
Vector2 Reflect(Vector2 direction, Vector2 normal) { return direction - 2.0f * Dot(normal, direction) * normal; }

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color LerpUnclamped(Color a, Color b, float t)
{
    // Alpha is blended like the other channels. With t outside [0, 1] the channels may leave the
    // range of a and b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    return SmoothDampT(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    return SmoothDampT(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

} // namespace Platform::VectorMath
