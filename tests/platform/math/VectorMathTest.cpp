/*
 * Pins down the numeric conventions of the vector functions: handedness, the sign of angles, and
 * the lengths below which a vector counts as zero. Results are compared with values worked out by
 * hand, through ExpectVec where rounding is allowed and by exact equality where a degenerate input
 * must give a fixed result. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/math/VectorMath.h"

#include "MathExpect.h"

using namespace Platform;

namespace {

using namespace MathTest;

TEST(VectorMathTest, CrossOfUpAndForwardIsRight)
{
    ExpectVec(VectorMath::Cross(kUp, kForward), kRight);
    ExpectVec(VectorMath::Cross(kForward, kUp), -kRight);
}

TEST(VectorMathTest, AnglesInDegrees)
{
    EXPECT_NEAR(VectorMath::Angle(kForward, kRight), 90.0f, 1e-4f);
    EXPECT_NEAR(VectorMath::Angle(kForward, Vector3(1, 0, 1)), 45.0f, 1e-4f);
    EXPECT_EQ(VectorMath::Angle(Vector3(0.0f), kRight), 0.0f);
    EXPECT_NEAR(VectorMath::SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
    EXPECT_NEAR(VectorMath::SignedAngle(kForward, -kRight, kUp), -90.0f, 1e-4f);
    // Collinear vectors give a zero cross product, which counts as positive.
    EXPECT_NEAR(VectorMath::SignedAngle(kForward, -kForward, kUp), 180.0f, 1e-4f);
    EXPECT_NEAR(VectorMath::SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
}

TEST(VectorMathTest, EngineTolerances)
{
    // A length of 1e-5 still normalizes to zero while 2e-5 gives a unit vector, so the cut-off
    // lies between them.
    EXPECT_EQ(VectorMath::Normalize(Vector3(1e-5f, 0, 0)), Vector3(0.0f));
    ExpectVec(VectorMath::Normalize(Vector3(2e-5f, 0, 0)), kRight);
    EXPECT_EQ(VectorMath::Normalize(Vector2(0, 1e-6f)), Vector2(0.0f));
    EXPECT_TRUE(VectorMath::Equal(Vector3(1, 2, 3), Vector3(1, 2, 3.000009f)));
    EXPECT_FALSE(VectorMath::Equal(Vector3(1, 2, 3), Vector3(1, 2, 3.00002f)));
    EXPECT_TRUE(VectorMath::Equal(Vector2(1, 2), Vector2(1.000005f, 2)));
}

TEST(VectorMathTest, MoveTowardsAndClampMagnitude)
{
    // (3, 4, 0) is 5 long, so a step of 2.5 lands halfway, a step of 5 lands on the target, and -5
    // moves the same distance directly away.
    ExpectVec(VectorMath::MoveTowards(Vector3(0.0f), Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2.0f, 0));
    ExpectVec(VectorMath::MoveTowards(Vector3(0.0f), Vector3(3, 4, 0), 5.0f), Vector3(3, 4, 0));
    ExpectVec(VectorMath::MoveTowards(Vector3(0.0f), Vector3(3, 4, 0), -5.0f), Vector3(-3, -4, 0));
    const Vector2 m = VectorMath::MoveTowards(Vector2(1, 1), Vector2(1, 1), -1.0f); // no direction to move away in
    EXPECT_EQ(m, Vector2(1, 1));
    ExpectVec(VectorMath::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2.0f, 0));
    ExpectVec(VectorMath::ClampMagnitude(Vector3(3, 4, 0), 6.0f), Vector3(3, 4, 0));
}

TEST(VectorMathTest, ProjectionReflectionAndDegenerateNormals)
{
    // The length of the second vector must cancel out: 15 / 25 x 5 = 3.
    ExpectVec(VectorMath::Project(Vector3(2, 3, 4), Vector3(0, 5, 0)), Vector3(0, 3, 0));
    ExpectVec(VectorMath::ProjectOnPlane(Vector3(2, 3, 4), Vector3(0, 5, 0)), Vector3(2, 0, 4));
    // With a zero normal the projection is zero and the plane part is the whole input, so the two
    // still add up to it.
    EXPECT_EQ(VectorMath::Project(Vector3(2, 3, 4), Vector3(0.0f)), Vector3(0.0f));
    EXPECT_EQ(VectorMath::ProjectOnPlane(Vector3(2, 3, 4), Vector3(0.0f)), Vector3(2, 3, 4));
    ExpectVec(VectorMath::Reflect(Vector3(1, -1, 0), kUp), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(VectorMath::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
}

TEST(VectorMathTest, SmoothDampClampsTheDistanceByLength)
{
    // maxSpeed 2 x smoothTime 0.5 = 1 unit considered, along the direction to the target.
    Vector3 farV(0.0f), nearV(0.0f);
    // The far target is 50 away in the direction (0.6, 0.8), so it must act like the near one;
    // clamping each component by itself would aim at (1, 1) instead.
    const Vector3 far = VectorMath::SmoothDamp(Vector3(0.0f), Vector3(30, 40, 0), farV, 0.5f, 0.1f, 2.0f);
    const Vector3 near = VectorMath::SmoothDamp(Vector3(0.0f), Vector3(0.6f, 0.8f, 0), nearV, 0.5f, 0.1f);
    ExpectVec(far, near, 1e-6f);
    ExpectVec(farV, nearV, 1e-6f);

    Vector3 v(0.0f), p(0.0f);
    for (int i = 0; i < 400; ++i)
        p = VectorMath::SmoothDamp(p, Vector3(1, 2, 3), v, 0.3f, 1.0f / 60.0f);
    ExpectVec(p, Vector3(1, 2, 3), 1e-3f);
}

} // namespace
