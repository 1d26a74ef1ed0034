#pragma once
// Rotation helpers with the engine's conventions. Axes: +X right, +Y up, +Z forward; positive
// angles turn clockwise seen from the axis' positive end (+90 about +Y takes +Z to +X). Angles are
// degrees. Products are Hamilton products and (a * b) * v applies b first; `q * v` rotates v.
#include "platform/math/MathTypes.h"

namespace Platform::QuaternionMath {

Quaternion Identity();
// A zero axis gives the identity; other axes need not be unit length.
Quaternion AngleAxis(float degrees, Vector3 axis);
// Z about world Z, then X about world X, then Y about world Y:
// AngleAxis(y, Y) * AngleAxis(x, X) * AngleAxis(z, Z).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
// Each component in about [-0.0057, 359.9943]; pitch (x) taken from [-90, 90], so it reads back in
// [0, 90] or [270, 360). At pitch +-90 the roll is folded into the yaw and z reads 0.
Vector3 EulerAngles(Quaternion q);

// Rotation whose +Z is `forward` and whose +X is cross(up, forward). A zero forward logs an error
// and gives the identity; a forward parallel to `up` (or a zero up) gives FromToRotation(+Z, forward).
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0.0f, 1.0f, 0.0f));
// Shortest-arc rotation taking the direction of `from` onto that of `to`. For opposite vectors
// the half-turn is about the part of +Y perpendicular to `from` (about +Z when `from` is vertical).
Quaternion FromToRotation(Vector3 from, Vector3 to);

float Dot(Quaternion a, Quaternion b);
// Degrees in [0, 180]; separations below about 0.16 degrees read exactly 0, and q vs -q reads 0.
float Angle(Quaternion a, Quaternion b);
// The engine's quaternion ==: dot > 1 - 1e-6, so q and -q are NOT equal.
bool Equal(Quaternion a, Quaternion b);

Quaternion Normalize(Quaternion q);
Quaternion Inverse(Quaternion q);

// All four take the short arc and return unit quaternions. The clamped forms clamp t to [0,1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
Quaternion Lerp(Quaternion a, Quaternion b, float t);
Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
// Turns by at most maxDegreesDelta (negative turns away); snaps when within about 0.16 degrees.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

} // namespace Platform::QuaternionMath
