#pragma once
// Vector helpers with the engine's semantics: Y up, Z forward, X right (left-handed), angles in
// degrees, and the engine's tolerances (Normalize gives zero at |v| <= 1e-5; Equal is
// |a - b|^2 < 1e-10, the engine's vector ==).
#include "platform/math/Mathf.h"
#include "platform/math/MathTypes.h"

namespace Platform::VectorMath {

float Dot(Vector3 a, Vector3 b);
float Dot(Vector2 a, Vector2 b);
float Magnitude(Vector3 v);
float Magnitude(Vector2 v);
float SqrMagnitude(Vector3 v);
float SqrMagnitude(Vector2 v);
float Distance(Vector3 a, Vector3 b);
float Distance(Vector2 a, Vector2 b);
// The usual formula; with our axes cross(up, forward) = right.
Vector3 Cross(Vector3 a, Vector3 b);

Vector3 Normalize(Vector3 v); // zero when |v| <= 1e-5
Vector2 Normalize(Vector2 v);
bool Equal(Vector3 a, Vector3 b);
bool Equal(Vector2 a, Vector2 b);

// Unsigned angle in [0, 180] degrees; 0 when either vector is (near) zero.
float Angle(Vector3 from, Vector3 to);
float Angle(Vector2 from, Vector2 to);
// Angle signed by which side of `axis` the turn from -> to lies; collinear vectors count as +.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
// Positive when to lies counter-clockwise of from (x right, y up).
float SignedAngle(Vector2 from, Vector2 to);

// Straight-line step of at most maxDistanceDelta; a negative delta moves away without bound.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
Vector2 ClampMagnitude(Vector2 v, float maxLength);
// Zero for a zero normal.
Vector3 Project(Vector3 v, Vector3 onNormal);
// The input unchanged for a zero normal.
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 Reflect(Vector3 direction, Vector3 normal);
Vector2 Reflect(Vector2 direction, Vector2 normal);

Vector3 Lerp(Vector3 a, Vector3 b, float t); // t clamped to [0,1]
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
// Colours interpolate as four independent channels.
Color Lerp(Color a, Color b, float t);
Color LerpUnclamped(Color a, Color b, float t);

// Critically damped smoothing; the distance considered is clamped by length to maxSpeed *
// smoothTime. Same argument order as Mathf::SmoothDamp (deltaTime before maxSpeed).
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Mathf::Infinity);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Mathf::Infinity);

} // namespace Platform::VectorMath
