/*
 * Pins down the results of the scalar math helpers, mostly as tables of inputs and expected
 * values, with the weight on edges such as exact halves, the 32-bit limits, NaN, signed zero and
 * angles that wrap. The smoothing tests either run SmoothDamp over many frames or compare one step
 * with numbers worked out by hand. SmoothDamp keeps its state in the velocity argument, which it
 * reads and updates, so a run must pass the same variable throughout and a new run must reset it.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/VectorMath.h"

using namespace Platform;

namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(MathfTest, RoundToIntHalvesToEvenAndSaturates)
{
    struct Case { double in; std::int32_t out; };
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 0.49999999999999994
    // is the largest double below one half; adding 0.5 and taking the floor would wrongly give 1.
    // 2147483647.5 would round to 2147483648, which does not fit and saturates, while
    // -2147483648.5 rounds to the lowest integer itself. Converting an out-of-range double or NaN
    // directly to an integer is undefined in C++, so these cases need fixed answers.
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {0.49999999999999994, 0}, {2.5000001, 3}, {-2.4999999, -2},
        {2e9, 2000000000}, {3e9, kIntMax}, {-3e9, kIntMin},
        {2147483646.5, 2147483646}, {2147483647.5, kIntMax}, {-2147483648.5, kIntMin},
        {kInf, kIntMax}, {-kInf, kIntMin}, {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << "RoundToInt(" << c.in << ")";
}

TEST(MathfTest, RoundKeepsTypeAndSignOfZero)
{
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(-3.5), -4.0);
    // Negative zero compares equal to zero, so this line cannot see the sign; the signbit checks
    // below do.
    EXPECT_EQ(Mathf::Round(-0.5), 0.0);
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5)));
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.25f)));
    EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
}

TEST(MathfTest, FloorAndCeilToIntShareTheSaturation)
{
    // Floor goes towards minus infinity, where a plain cast would cut -0.5 to 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001), 3);
    EXPECT_EQ(Mathf::CeilToInt(1e10), kIntMax);
    EXPECT_EQ(Mathf::FloorToInt(-1e10), kIntMin);
    EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
    EXPECT_EQ(Mathf::CeilToInt(kNaN), 0);
}

// Angles take the shorter way: from 350 to 10 is -340, which equals +20. LerpAngle adds its share
// to the start without wrapping, so half of the way is 360 and a share clamped to 1 gives 370.
// MoveTowardsAngle gives 355 after a step of 5, but once the step covers the remaining 20 degrees
// it returns the target as passed, 10 and not 370.
TEST(MathfTest, ScalarHelpersMatchEngineValues)
{
    struct Case { const char* what; float got, want; };
    // Some values worked out: PingPong(4, 3) has passed the top at 3 by 1 and is back at 2.
    // InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. SmoothStep at 0.25 has the share 0.25 * 0.25 *
    // (3 - 0.5) = 0.15625, times 10. Sign counts both zeros as positive, while NaN gives -1.
    const Case cases[] = {
        {"Repeat(-1,3)", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"Repeat(7,3)", Mathf::Repeat(7.0f, 3.0f), 1.0f},
        {"PingPong(4,3)", Mathf::PingPong(4.0f, 3.0f), 2.0f},
        {"PingPong(-1,3)", Mathf::PingPong(-1.0f, 3.0f), 1.0f},
        {"DeltaAngle(350,10)", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle(10,350)", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle(0,-180)", Mathf::DeltaAngle(0.0f, -180.0f), 180.0f}, // range (-180, 180]
        {"DeltaAngle(0,720+90)", Mathf::DeltaAngle(0.0f, 810.0f), 90.0f},
        {"LerpAngle(350,10,.5)", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"LerpAngle clamps", Mathf::LerpAngle(350.0f, 10.0f, 3.0f), 370.0f},
        {"MoveTowardsAngle(350,10,5)", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle snaps", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
        {"MoveTowards(0,10,3)", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards snaps", Mathf::MoveTowards(0.0f, 10.0f, 12.0f), 10.0f},
        {"MoveTowards negative moves away", Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f},
        {"Lerp clamps", Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f},
        {"LerpUnclamped", Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f},
        {"InverseLerp a == b", Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f},
        {"InverseLerp clamps", Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f},
        {"InverseLerp reversed", Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
        {"SmoothStep(.25)", Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f},
        {"Clamp", Mathf::Clamp(5.0f, 6.0f, 8.0f), 6.0f},
        {"Sign(0)", Mathf::Sign(0.0f), 1.0f},
        {"Sign(-0)", Mathf::Sign(-0.0f), 1.0f},
        {"Sign(NaN)", Mathf::Sign(std::numeric_limits<float>::quiet_NaN()), -1.0f},
        {"Sign(-2)", Mathf::Sign(-2.0f), -1.0f},
    };
    // A result of NaN fails too, since no comparison with NaN holds.
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(MathfTest, ApproximatelyIsRelative)
{
    // A fixed tolerance of 1e-6 would accept this pair. Here the tolerance grows with the
    // operands: 0.5 at one million is a relative difference of 5e-7 and passes, while 1e-5 at 1
    // does not.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
}

TEST(MathfTest, SmoothingShareIsFrameRateIndependent)
{
    // The share is 1 - exp(-rate * dt), so a rate of 1 over ln 2 seconds covers exactly half of
    // the distance.
    EXPECT_NEAR(Mathf::SmoothingShare(1.0f, std::log(2.0f)), 0.5f, 1e-6f);
    // Two steps of dt leave as much distance as one of 2 dt.
    const float one = Mathf::SmoothingShare(8.0f, 1.0f / 60.0f), two = Mathf::SmoothingShare(8.0f, 2.0f / 60.0f);
    EXPECT_NEAR((1.0f - one) * (1.0f - one), 1.0f - two, 1e-6f);
    EXPECT_EQ(Mathf::SmoothingShare(5.0f, 0.0f), 0.0f);
    // A negative rate does not move away from the target; it gives no movement, while an infinite
    // rate arrives in one step.
    EXPECT_EQ(Mathf::SmoothingShare(-5.0f, 0.1f), 0.0f);
    EXPECT_EQ(Mathf::SmoothingShare(Mathf::Infinity, 0.1f), 1.0f);
}

// ---- Critically damped smoothing ----

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot)
{
    float value = 0.0f, velocity = 0.0f, previous = 0.0f;
    // 300 steps of 1/60 second are 5 seconds, many times the smoothing time of 0.3. The assertions
    // stop at the first step that goes back or passes the target.
    for (int i = 0; i < 300; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(value, previous) << "step " << i;
        ASSERT_LE(value, 10.0f) << "step " << i;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // Roughly smoothTime to get most of the way there.
    value = 0.0f;
    velocity = 0.0f;
    // 18 steps are 0.3 seconds, one full smoothing time. The ideal curve has then covered 1 - 3 /
    // e^2, about 0.59 of the way, which is near 5.9 and inside the bounds below.
    for (int i = 0; i < 18; ++i)
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_GT(value, 5.0f);
    EXPECT_LT(value, 9.0f);
}

TEST(MathfTest, SmoothDampOneStepMatchesHandComputation)
{
    // smoothTime 1, dt 0.1: omega 2, x 0.2, e = 1 / (1 + 0.2 + 0.0192 + 0.00188).
    const float e = 1.0f / 1.22108f;
    float velocity = 0.0f;
    const float out = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f);
    // change -1, temp = (0 + 2 * -1) * 0.1 = -0.2.
    EXPECT_NEAR(velocity, 0.4f * e, 1e-6f);
    // The new value is the target plus (change + temp) * e = 1 + (-1 - 0.2) * e, about 0.017. The
    // velocity above is (0 - 2 * -0.2) * e, about 0.33.
    EXPECT_NEAR(out, 1.0f - 1.2f * e, 1e-6f);
}

TEST(MathfTest, SmoothDampMaxSpeedLimitsTheDistanceConsidered)
{
    // With maxSpeed 1 and smoothTime 1 a far target acts like one 1 unit away.
    float limitedV = 0.0f, nearV = 0.0f;
    const float limited = Mathf::SmoothDamp(0.0f, 100.0f, limitedV, 1.0f, 0.1f, 1.0f);
    const float nearby = Mathf::SmoothDamp(0.0f, 1.0f, nearV, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(limited, nearby);
    EXPECT_FLOAT_EQ(limitedV, nearV);
    // +inf is a no-op clamp; smoothTime below 1e-4 is raised to it.
    float a = 0.5f, b = 0.5f;
    // Each call changes its velocity, so the two sides need variables of their own. They remain
    // equal after this line, which lets the next one start both sides from the same state.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 3.0f, a, 0.2f, 0.02f, Mathf::Infinity), Mathf::SmoothDamp(0.0f, 3.0f, b, 0.2f, 0.02f));
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 3.0f, a, 0.0f, 0.02f), Mathf::SmoothDamp(0.0f, 3.0f, b, 1e-4f, 0.02f));
}

TEST(MathfTest, SmoothDampGuardOnEqualityDiffersBetweenScalarAndVector)
{
    // At the target, moving away below it: the scalar guard snaps back with zero velocity...
    float v = -1.0f;
    // The guard asks whether the target lay above the start and whether the result lies above the
    // target, and snaps when the answers are equal. Here both are no.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, 0.02f), 5.0f);
    EXPECT_EQ(v, 0.0f);
    // ...but not when the velocity carries it above the target.
    v = 1.0f;
    // Now the result is above the target while the target was not above the start, so the answers
    // differ and the motion goes on.
    EXPECT_GT(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, 0.02f), 5.0f);
    EXPECT_GT(v, 0.0f);
    // The vector guard is a strict dot product, so it never fires at the target.
    Vector3 vv(-1.0f, 0.0f, 0.0f);
    // The offset from start to target is zero, so its dot product with any finite vector is 0,
    // which is not greater than 0.
    const Vector3 out = VectorMath::SmoothDamp(Vector3(5.0f), Vector3(5.0f), vv, 0.3f, 0.02f);
    EXPECT_LT(out.x, 5.0f);
    EXPECT_LT(vv.x, 0.0f);
}

TEST(MathfTest, SmoothDampWithZeroDeltaTime)
{
    // At the target the guard fires and divides by zero: NaN velocity.
    float v = 0.0f;
    // The returned value looks normal, so only the velocity shows the problem, and it would carry
    // the NaN into the next call.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, 0.0f), 5.0f);
    EXPECT_TRUE(std::isnan(v));
    // Elsewhere the step is empty: the value and the velocity stay as they were.
    for (float current : {3.0f, 7.0f}) {
        // The velocity is NaN from the check above on the first pass, so it must be set anew. The
        // values 3 and 7 cover a start below and above the target.
        v = 0.25f;
        EXPECT_EQ(Mathf::SmoothDamp(current, 5.0f, v, 0.3f, 0.0f), current);
        EXPECT_EQ(v, 0.25f);
    }
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWayAndDoesNotWrap)
{
    float angle = 350.0f, v = 0.0f;
    for (int i = 0; i < 200; ++i)
        angle = Mathf::SmoothDampAngle(angle, 10.0f, v, 0.2f, 1.0f / 60.0f);
    // The target 10 is reached as 370, 20 degrees up from 350; a caller who needs 0 to 360 must
    // wrap the result.
    EXPECT_NEAR(angle, 370.0f, 1e-2f);
}

} // namespace
