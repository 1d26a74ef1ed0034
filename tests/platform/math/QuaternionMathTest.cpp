/*
 * Fixes the conventions of the rotation functions: which way a positive angle turns, the order in
 * which Euler angles apply, how they are read back, and what degenerate input gives. Many checks
 * rotate an axis and look at where it lands, which shows the direction plainly and does not depend
 * on the sign of the quaternion. Where rotations are compared directly, ExpectRotation accepts
 * both signs. Later tests use AngleAxis and Euler to build their expected values, so a fault in
 * those two shows up in many places.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"

#include "MathExpect.h"

using namespace Platform;
namespace Q = Platform::QuaternionMath;

namespace {

using namespace MathTest;

// Same rotation, either sign.
void ExpectRotation(Quaternion got, Quaternion want)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, and it is
    // -1 for q and -q. The tolerance of 1e-5 therefore lets through a difference of about half a
    // degree.
    EXPECT_NEAR(std::fabs(Q::Dot(got, want)), 1.0f, 1e-5f)
        << "got (" << got.w << ", " << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST(QuaternionMathTest, AxisConventions)
{
    // Each row is a quarter turn about its axis. A positive turn follows the cycle right, up,
    // forward and back to right.
    struct Case { Vector3 axis, in, out; };
    const Case cases[] = {
        {kUp, kForward, kRight},      // positive yaw turns right
        {kRight, kForward, -kUp},     // positive pitch looks down
        {kRight, kUp, kForward},
        {kForward, kRight, kUp},      // positive roll
    };
    for (const Case& c : cases)
        ExpectVec(Q::AngleAxis(90.0f, c.axis) * c.in, c.out);
    // A non-unit axis is normalised; a zero axis gives the identity.
    ExpectVec(Q::AngleAxis(90.0f, Vector3(0, 7, 0)) * kForward, kRight);
    ExpectRotation(Q::AngleAxis(90.0f, Vector3(0.0f)), Q::Identity());
}

TEST(QuaternionMathTest, EulerAppliesRollThenPitchThenYaw)
{
    // Roll takes right to up, yaw leaves up alone; yaw first would end at back.
    ExpectVec(Q::Euler(0, 90, 90) * kRight, kUp);
    // Pitch takes forward to down, yaw leaves it.
    ExpectVec(Q::Euler(90, 90, 0) * kForward, -kUp);
    // Roll leaves forward alone.
    ExpectVec(Q::Euler(90, 0, 45) * kForward, -kUp);
    ExpectVec(Q::Euler(0, 90, 0) * kUp, kUp);
    // The vector holds pitch, yaw and roll as x, y and z, the same order as the three arguments.
    ExpectRotation(Q::Euler(Vector3(10, 20, 30)), Q::Euler(10, 20, 30));
}

TEST(QuaternionMathTest, EulerAnglesReadBackPositive)
{
    struct Case { Vector3 in, out; };
    // Negative angles gain 360, so -170 reads as 190. A pitch beyond 90 is folded back while yaw
    // and roll each turn by 180: 120 becomes 60, and -100 with yaw 30 becomes -80, read as 280,
    // with yaw 210.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 200, -170}, {45, 200, 190}},
        {{120, 0, 0}, {60, 180, 180}},   // pitch decomposed in [-90, 90]
        {{-100, 30, 0}, {280, 210, 180}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Q::EulerAngles(Q::Euler(c.in));
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        ExpectVec(e, c.out, 2e-3f);
    }
    // Tiny negatives stay negative instead of reading 359.99...
    const Vector3 tiny = Q::EulerAngles(Q::Euler(0, -0.001f, 0));
    EXPECT_LT(tiny.y, 0.0f);
    EXPECT_GT(tiny.y, -0.0058f);
}

TEST(QuaternionMathTest, EulerRoundTripIncludingGimbalLock)
{
    // With pitch at 90 or -90, yaw and roll turn about the same line, so many pairs describe one
    // rotation. The test therefore compares the rebuilt rotation and not the angles.
    const Vector3 inputs[] = {{90, 30, 0}, {-90, 30, 40}, {89.5f, 10, 20}, {33, 277, 301}, {271, 5, 355}};
    for (const Vector3& in : inputs) {
        const Quaternion q = Q::Euler(in);
        const Vector3 e = Q::EulerAngles(q);
        SCOPED_TRACE(testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")");
        EXPECT_LT(Q::Angle(Q::Euler(e), q), 0.05f);
        for (float c : {e.x, e.y, e.z}) {
            // Slightly negative angles are left unwrapped, so the range begins just below 0 and
            // ends as far short of 360.
            EXPECT_GE(c, -0.0058f);
            EXPECT_LE(c, 359.9943f);
        }
        // Pitch comes from [-90, 90], and its negative half reads as 270 to 360, so nothing may
        // fall between 90 and 270.
        EXPECT_TRUE(e.x <= 90.001f || e.x >= 269.999f) << e.x;
    }
}

TEST(QuaternionMathTest, LookRotationBuildsTheBasis)
{
    const Quaternion q = Q::LookRotation(kRight);
    ExpectVec(q * kForward, kRight);
    ExpectVec(q * kUp, kUp);
    // The X axis is cross(up, forward); Y follows from it.
    const Quaternion tilted = Q::LookRotation(kForward, kRight);
    // cross(right, forward) is (0, -1, 0), so X points down; cross(forward, down) is then (1, 0,
    // 0), so Y points right.
    ExpectVec(tilted * kRight, -kUp);
    ExpectVec(tilted * kUp, kRight);
    // Non-unit, non-perpendicular inputs.
    const Quaternion loose = Q::LookRotation(Vector3(0, 5, 5), Vector3(0, 3, 0));
    // Forward keeps its direction and is only normalised. Up merely settles the roll: cross((0, 3,
    // 0), (0, 5, 5)) is (15, 0, 0), which is right again.
    ExpectVec(loose * kForward, Vector3(0, 0.70710678f, 0.70710678f));
    ExpectVec(loose * kRight, kRight);
}

TEST(QuaternionMathTest, LookRotationDegenerateCases)
{
    LogCapture log;
    ExpectRotation(Q::LookRotation(Vector3(0.0f)), Q::Identity());
    EXPECT_EQ(log.Count(LogType::Error, "Look rotation viewing vector is zero"), 1);
    // The expected error is removed so that the last check covers only the parallel cases, which
    // must stay silent.
    log.Clear();
    // Forward along up, or no up at all: the shortest turn from +Z.
    for (Vector3 up : {kUp, Vector3(0, 2, 0), Vector3(0.0f)}) {
        // With up parallel to forward, or zero, their cross product is zero and gives no X axis,
        // so another way to build the rotation is needed.
        const Quaternion q = Q::LookRotation(kUp, up);
        ExpectRotation(q, Q::FromToRotation(kForward, kUp));
        ExpectVec(q * kForward, kUp);
    }
    ExpectVec(Q::LookRotation(-kUp) * kForward, -kUp);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(QuaternionMathTest, FromToRotation)
{
    ExpectVec(Q::FromToRotation(kForward, kRight) * kForward, kRight);
    ExpectVec(Q::FromToRotation(Vector3(0, 0, 3), Vector3(1, 1, 0)) * kForward, Vector3(0.70710678f, 0.70710678f, 0));
    ExpectRotation(Q::FromToRotation(kUp, kUp), Q::Identity());
    // Opposite: a half turn, about +Y where that is perpendicular.
    ExpectVec(Q::FromToRotation(kForward, -kForward) * kForward, -kForward);
    // A half turn about any axis perpendicular to forward would pass the line above; that up stays
    // in place shows the axis is Y.
    ExpectVec(Q::FromToRotation(kForward, -kForward) * kUp, kUp);
    // Y cannot serve as the axis for turning up itself over, so only the outcome is checked here.
    ExpectVec(Q::FromToRotation(kUp, -kUp) * kUp, -kUp);
}

TEST(QuaternionMathTest, AngleAndEqualityThresholds)
{
    const Quaternion q = Q::Euler(10, 20, 30);
    const Quaternion negated(-q.w, -q.x, -q.y, -q.z);
    EXPECT_EQ(Q::Angle(q, negated), 0.0f);
    // Angle ignores the sign of the dot product, but Equal does not: the same rotation with all
    // signs flipped counts as different.
    EXPECT_FALSE(Q::Equal(q, negated));
    EXPECT_TRUE(Q::Equal(q, q));
    EXPECT_NEAR(Q::Angle(Q::Identity(), Q::AngleAxis(90, kUp)), 90.0f, 1e-3f);
    // 270 degrees one way is 90 the other way, and Angle reports the shorter.
    EXPECT_NEAR(Q::Angle(Q::Identity(), Q::AngleAxis(270, kUp)), 90.0f, 1e-3f);
    // The dot product for 0.1 degrees is cos(0.05 degrees), about 1 - 3.8e-7, too close to 1 to
    // count as a turn. For 0.5 degrees it is about 1 - 9.5e-6 and does count.
    EXPECT_EQ(Q::Angle(Q::Identity(), Q::AngleAxis(0.1f, kUp)), 0.0f); // below about 0.16 degrees
    EXPECT_NEAR(Q::Angle(Q::Identity(), Q::AngleAxis(0.5f, kUp)), 0.5f, 0.02f);
}

TEST(QuaternionMathTest, InterpolationTakesTheShortArc)
{
    const Quaternion a = Q::Identity(), b = Q::AngleAxis(90, kUp);
    // This is the same rotation as b, but its dot product with a is negative. Unless one side is
    // negated first, interpolation would take the long way round.
    const Quaternion bNeg(-b.w, -b.x, -b.y, -b.z);
    ExpectRotation(Q::Slerp(a, b, 0.5f), Q::AngleAxis(45, kUp));
    ExpectRotation(Q::Slerp(a, bNeg, 0.5f), Q::AngleAxis(45, kUp));
    ExpectRotation(Q::Lerp(a, bNeg, 0.5f), Q::AngleAxis(45, kUp));
    ExpectRotation(Q::Slerp(a, b, 2.0f), b);
    ExpectRotation(Q::Lerp(a, b, -1.0f), a);
    ExpectRotation(Q::SlerpUnclamped(a, b, 2.0f), Q::AngleAxis(180, kUp));
    ExpectRotation(Q::SlerpUnclamped(a, b, -0.5f), Q::AngleAxis(-45, kUp));
    // Slerp keeps a constant angular speed; lerp does not.
    const Quaternion far = Q::AngleAxis(170, kUp);
    EXPECT_NEAR(Q::Angle(a, Q::Slerp(a, far, 0.25f)), 42.5f, 0.05f);
    // A quarter of 170 degrees is 42.5. Lerp walks along the straight chord between the
    // quaternions and reaches only about 36 degrees there.
    EXPECT_GT(std::fabs(Q::Angle(a, Q::Lerp(a, far, 0.25f)) - 42.5f), 1.0f);
}

TEST(QuaternionMathTest, RotateTowardsAndInverse)
{
    const Quaternion a = Q::Identity(), b = Q::AngleAxis(90, kUp);
    ExpectRotation(Q::RotateTowards(a, b, 30), Q::AngleAxis(30, kUp));
    ExpectRotation(Q::RotateTowards(a, b, 200), b);
    // A negative step moves away from the target, while the step of 200 above stops at b and does
    // not pass it.
    ExpectRotation(Q::RotateTowards(a, b, -30), Q::AngleAxis(-30, kUp));
    const Quaternion q = Q::Euler(10, 20, 30);
    ExpectRotation(q * Q::Inverse(q), Q::Identity());
    // The tolerance is wider because rounding from two rotations adds up on a vector longer than
    // 1.
    ExpectVec(Q::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-4f);
}

} // namespace
