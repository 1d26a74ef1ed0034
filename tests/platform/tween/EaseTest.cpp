/*
 * Compares the easing function with a table of expected values, one row for each kind of easing,
 * at a quarter, a half and both ends of its range. Separate tests cover what these four points
 * cannot show: the jump of the exponential curves next to their ends, the height of the elastic
 * overshoot, and the clamping of input outside 0 to 1.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace Platform;

namespace {

// Expected results of one kind at u = 0, 0.25, 0.5 and 1. The rows can be checked against each
// other: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad at 0.25 is half of InQuad at
// 0.5, so 0.125.
struct Row {
    Ease ease;
    const char* name;
    float at0, at025, at05, at1;
};

// Worked out from the published curves with u = 0, 0.25, 0.5, 1. Back overshoots with
// s = 1.70158 (s * 1.525 for InOut); elastic runs with amplitude 1.70158 and period 0.3 (0.45),
// hence phase p / 2pi * asin(1 / 1.70158). At u = 0.25, InElastic reads exactly -2^-7.5:
// (u - 1) is -2.5 periods, so the sine reads 1 / a and cancels the amplitude.
const Row kTable[] = {
    {Ease::Linear, "Linear", 0, 0.25f, 0.5f, 1},
    {Ease::InSine, "InSine", 0, 0.0761204675f, 0.292893219f, 1},
    {Ease::OutSine, "OutSine", 0, 0.382683432f, 0.707106781f, 1},
    {Ease::InOutSine, "InOutSine", 0, 0.146446609f, 0.5f, 1},
    {Ease::InQuad, "InQuad", 0, 0.0625f, 0.25f, 1},
    {Ease::OutQuad, "OutQuad", 0, 0.4375f, 0.75f, 1},
    {Ease::InOutQuad, "InOutQuad", 0, 0.125f, 0.5f, 1},
    {Ease::InCubic, "InCubic", 0, 0.015625f, 0.125f, 1},
    {Ease::OutCubic, "OutCubic", 0, 0.578125f, 0.875f, 1},
    {Ease::InOutCubic, "InOutCubic", 0, 0.0625f, 0.5f, 1},
    {Ease::InQuart, "InQuart", 0, 0.00390625f, 0.0625f, 1},
    {Ease::OutQuart, "OutQuart", 0, 0.68359375f, 0.9375f, 1},
    {Ease::InOutQuart, "InOutQuart", 0, 0.03125f, 0.5f, 1},
    {Ease::InQuint, "InQuint", 0, 0.0009765625f, 0.03125f, 1},
    {Ease::OutQuint, "OutQuint", 0, 0.7626953125f, 0.96875f, 1},
    {Ease::InOutQuint, "InOutQuint", 0, 0.015625f, 0.5f, 1},
    {Ease::InExpo, "InExpo", 0, 0.00552427173f, 0.03125f, 1},
    {Ease::OutExpo, "OutExpo", 0, 0.823223305f, 0.96875f, 1},
    {Ease::InOutExpo, "InOutExpo", 0, 0.015625f, 0.5f, 1},
    {Ease::InCirc, "InCirc", 0, 0.0317541634f, 0.133974596f, 1},
    {Ease::OutCirc, "OutCirc", 0, 0.661437828f, 0.866025404f, 1},
    {Ease::InOutCirc, "InOutCirc", 0, 0.0669872981f, 0.5f, 1},
    {Ease::InBack, "InBack", 0, -0.0641365625f, -0.0876975f, 1},
    {Ease::OutBack, "OutBack", 0, 0.817409688f, 1.0876975f, 1},
    {Ease::InOutBack, "InOutBack", 0, -0.0996818437f, 0.5f, 1},
    {Ease::InElastic, "InElastic", 0, -0.00552427173f, -0.0528837405f, 1},
    {Ease::OutElastic, "OutElastic", 0, 0.700844388f, 0.97836626f, 1},
    {Ease::InOutElastic, "InOutElastic", 0, 0.0257966697f, 0.5f, 1},
    {Ease::InBounce, "InBounce", 0, 0.02734375f, 0.234375f, 1},
    {Ease::OutBounce, "OutBounce", 0, 0.47265625f, 0.765625f, 1},
    {Ease::InOutBounce, "InOutBounce", 0, 0.1171875f, 0.5f, 1},
};

TEST(EaseTest, ValuesAtKnownPoints)
{
    // The enumerators count up from 0, so the value of the last one plus 1 is the number of rows.
    // A kind inserted before InOutBounce without a row stops the build.
    static_assert(sizeof(kTable) / sizeof(kTable[0]) == static_cast<int>(Ease::InOutBounce) + 1, "every kind listed");
    for (const Row& r : kTable) {
        // Adds the name to a failure message, since the line number is the same for all rows.
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(Evaluate(r.ease, 0.0f), r.at0, 1e-6f);
        EXPECT_NEAR(Evaluate(r.ease, 0.25f), r.at025, 2e-6f);
        EXPECT_NEAR(Evaluate(r.ease, 0.5f), r.at05, 2e-6f);
        EXPECT_NEAR(Evaluate(r.ease, 1.0f), r.at1, 1e-6f);
    }
}

TEST(EaseTest, ExpoJumpsAtItsSpecialCasedEnds)
{
    // 2^-10 just inside each end, as published; a smoothed curve would read ~0 / ~1 there.
    EXPECT_NEAR(Evaluate(Ease::InExpo, 1e-6f), 0.0009765625f, 1e-7f);
    // Floats just below 1 are about 6e-8 apart, so 1 - 1e-6 is a distinct input and misses the
    // special case at exactly 1.
    EXPECT_NEAR(Evaluate(Ease::OutExpo, 1.0f - 1e-6f), 1.0f - 0.0009765625f, 1e-6f);
}

TEST(EaseTest, ElasticOvershootsWithTheServiceAmplitude)
{
    // With Penner's amplitude 1 OutElastic would read 0.9116 at 0.25 and peak near 1.37.
    float peak = 0.0f;
    // Samples the curve at 1001 points. The highest sample can lie slightly below the true peak,
    // so the test uses a band instead of one number.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Evaluate(Ease::OutElastic, i / 1000.0f));
    EXPECT_GT(peak, 1.85f);
    EXPECT_LT(peak, 1.88f);
}

TEST(EaseTest, InputIsClampedToTheUnitInterval)
{
    for (const Row& r : kTable) {
        SCOPED_TRACE(r.name);
        // Exact equality is right here: a clamped input is the same number as the end itself. It
        // is the input that is clamped; results may still leave 0 to 1, as the Back rows show.
        EXPECT_EQ(Evaluate(r.ease, -0.5f), Evaluate(r.ease, 0.0f));
        EXPECT_EQ(Evaluate(r.ease, 1.5f), Evaluate(r.ease, 1.0f));
    }
}

} // namespace
