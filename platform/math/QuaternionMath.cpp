/*
 * Builds, converts and blends rotations held as quaternions. Most results pass through Normalize,
 * because Angle, the slerps and RotateTowards read the dot product of two unit quaternions as the
 * cosine of half the angle between them. Since q and -q are the same rotation, those functions
 * drop or flip the sign first to stay on the short arc. Zero-length input gets a fixed fallback
 * instead of a division by zero.
 */
#include "platform/math/QuaternionMath.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/VectorMath.h"

namespace Platform::QuaternionMath {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rotation from the three columns of an orthonormal basis.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z)
{
    // Named by row, then column: each axis vector fills one column of the matrix.
    const float r00 = x.x, r10 = x.y, r20 = x.z;
    const float r01 = y.x, r11 = y.y, r21 = y.z;
    const float r02 = z.x, r12 = z.y, r22 = z.z;
    const float trace = r00 + r11 + r22;
    Quaternion q;
    // Each branch first finds a component that is well away from zero and divides by it to get the
    // others. The trace serves for w; otherwise the largest diagonal entry picks x, y or z. A
    // half-turn about Y has the diagonal (-1, 1, -1) and trace -1, so the third branch runs with s
    // = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = Quaternion(0.25f / s, (r21 - r12) * s, (r02 - r20) * s, (r10 - r01) * s);
    } else if (r00 > r11 && r00 > r22) {
        const float s = 2.0f * std::sqrt(1.0f + r00 - r11 - r22);
        q = Quaternion((r21 - r12) / s, 0.25f * s, (r01 + r10) / s, (r02 + r20) / s);
    } else if (r11 > r22) {
        const float s = 2.0f * std::sqrt(1.0f + r11 - r00 - r22);
        q = Quaternion((r02 - r20) / s, (r01 + r10) / s, 0.25f * s, (r12 + r21) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + r22 - r00 - r11);
        q = Quaternion((r10 - r01) / s, (r02 + r20) / s, (r12 + r21) / s, 0.25f * s);
    }
    return Normalize(q);
}

// Into about [-0.0001, 2*pi - 0.0001] radians, the engine's reading of euler angles.
double MakePositive(double radians)
{
    constexpr double kTolerance = 0.0001;
    // One turn either way is enough, since the callers pass results of asin and atan2, which lie
    // within [-pi, pi]. The tolerance keeps a tiny negative rounding error from reading as almost
    // 360 degrees.
    if (radians < -kTolerance)
        radians += 2.0 * kPi;
    else if (radians > 2.0 * kPi - kTolerance)
        radians -= 2.0 * kPi;
    return radians;
}

} // namespace

Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

Quaternion AngleAxis(float degrees, Vector3 axis)
{
    const float length = VectorMath::Magnitude(axis);
    if (length < 1e-12f)
        return Identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here normalises the axis and scales it in one step.
    const Vector3 v = axis * (std::sin(half) / length);
    return Quaternion(std::cos(half), v.x, v.y, v.z);
}

Quaternion Euler(float x, float y, float z)
{
    return AngleAxis(y, {0.0f, 1.0f, 0.0f}) * AngleAxis(x, {1.0f, 0.0f, 0.0f}) * AngleAxis(z, {0.0f, 0.0f, 1.0f});
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(Quaternion q)
{
    // With R = Ry * Rx * Rz: R12 = -sin x, (R02, R22) = cos x (sin y, cos y), (R10, R11) = cos x (sin z, cos z).
    double n = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (n == 0.0)
        return Vector3(0.0f);
    // Normalised in double, so the matrix terms below also hold for input that is not unit length.
    const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
    const double r12 = 2.0 * (y * z - w * x);
    double pitch, yaw, roll;
    // Near the poles cos x vanishes, and both arguments of each atan2 with it, leaving only noise.
    // The limit is reached about 0.08 degrees from vertical.
    if (std::fabs(r12) < 0.999999) {
        pitch = std::asin(-r12);
        yaw = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));
        roll = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
    } else {
        // Looking straight up or down: only yaw - roll (or yaw + roll) is defined; keep it in yaw.
        const double r00 = 1.0 - 2.0 * (y * y + z * z), r01 = 2.0 * (x * y - w * z);
        pitch = r12 < 0.0 ? kPi / 2.0 : -kPi / 2.0;
        // At pitch +90, r00 and r01 are the cosine and sine of yaw - roll; at -90 they are the
        // cosine and negated sine of yaw + roll, hence the flipped sign. Pitch 90 with yaw 30 and
        // roll 10 reads back as yaw 20.
        yaw = r12 < 0.0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
        roll = 0.0;
    }
    const double toDeg = 180.0 / kPi;
    return {float(MakePositive(pitch) * toDeg), float(MakePositive(yaw) * toDeg), float(MakePositive(roll) * toDeg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = VectorMath::Normalize(forward);
    // The exact comparison works because VectorMath::Normalize returns an exact zero vector for
    // input too short to have a direction.
    if (f == Vector3(0.0f)) {
        Debug::LogError("Look rotation viewing vector is zero");
        return Identity();
    }
    const Vector3 right = VectorMath::Cross(VectorMath::Normalize(up), f);
    // The length of this cross product is the sine of the angle between up and forward; below 1e-5
    // it no longer gives a dependable right axis.
    if (VectorMath::SqrMagnitude(right) < 1e-10f)
        return FromToRotation({0.0f, 0.0f, 1.0f}, f);
    const Vector3 x = VectorMath::Normalize(right);
    // The basis takes its own up from f and x, so the given up only sets the roll and need not be
    // perpendicular to forward.
    return FromBasis(x, VectorMath::Cross(f, x), f);
}

Quaternion FromToRotation(Vector3 from, Vector3 to)
{
    const Vector3 a = VectorMath::Normalize(from), b = VectorMath::Normalize(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f))
        return Identity();
    const float d = VectorMath::Dot(a, b);
    // For opposite vectors both 1 + d and the cross product vanish, so the general formula below
    // has no axis to work with. A half-turn has w = 0 and any perpendicular unit axis will do.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = VectorMath::ProjectOnPlane({0.0f, 1.0f, 0.0f}, a);
        if (VectorMath::SqrMagnitude(axis) < 1e-6f)
            axis = VectorMath::ProjectOnPlane({0.0f, 0.0f, 1.0f}, a);
        axis = VectorMath::Normalize(axis);
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    const Vector3 c = VectorMath::Cross(a, b);
    // (1 + cos a, sin a * axis) is the wanted quaternion times 2 cos(a/2), so normalising removes
    // the factor and no trigonometry is needed.
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float Dot(Quaternion a, Quaternion b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float Angle(Quaternion a, Quaternion b)
{
    // The absolute value makes q and -q agree, and the minimum keeps a dot product rounded above 1
    // out of acos, which would return NaN.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

bool Equal(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 1e-6f; }

Quaternion Normalize(Quaternion q)
{
    const float n = std::sqrt(Dot(q, q));
    if (n < Mathf::Epsilon)
        return Identity();
    return Quaternion(q.w / n, q.x / n, q.y / n, q.z / n);
}

Quaternion Inverse(Quaternion q)
{
    // This is the squared length: dividing the conjugate by it gives the true inverse even when q
    // is not unit length.
    const float n = Dot(q, q);
    if (n < Mathf::Epsilon)
        return Identity();
    return Quaternion(q.w / n, -q.x / n, -q.y / n, -q.z / n);
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    float d = Dot(a, b);
    // A negative dot product means the long way round; negating b keeps its rotation but puts it
    // on the near side.
    if (d < 0.0f) {
        b = Quaternion(-b.w, -b.x, -b.y, -b.z);
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly parallel: sin(theta) vanishes, a normalised linear blend is as good.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        // These weights move along the arc at constant angular speed: at t = 0 they are 1 and 0,
        // at t = 1 they are 0 and 1.
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(Quaternion(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t)
{
    if (Dot(a, b) < 0.0f)
        b = Quaternion(-b.w, -b.x, -b.y, -b.z);
    // Follows the same arc as SlerpUnclamped but not at constant speed, as the straight blend is
    // pulled back to unit length.
    return Normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                a.z + (b.z - a.z) * t));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    // Avoids the division by zero below.
    if (angle == 0.0f)
        return to;
    // A gap of 90 degrees with a limit of 30 gives t = 1/3. The minimum prevents overshoot, while
    // a negative limit gives a negative t, which needs the unclamped slerp to turn away.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

} // namespace Platform::QuaternionMath
