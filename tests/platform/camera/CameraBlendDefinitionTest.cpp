#include "platform/camera/CameraBlendDefinition.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using Style = CameraBlendDefinition::Style;

TEST(CameraBlendDefinition, CurvesAreHermiteWithTheirEndTangents)
{
    struct Case {
        Style style;
        float u, expected;
    };
    const Case cases[] = {
        {Style::EaseInOut, 0.25f, 0.15625f}, // 3u^2 - 2u^3
        {Style::EaseInOut, 0.5f, 0.5f},
        {Style::EaseInOut, 0.75f, 0.84375f},
        {Style::Linear, 0.3f, 0.3f},
        {Style::HardIn, 0.5f, 0.125f},  // end tangent 3: u^3
        {Style::HardOut, 0.5f, 0.875f}, // start tangent 3: 1 - (1 - u)^3
        {Style::EaseIn, 0.5f, 0.675f},  // start tangent 1.4
        {Style::EaseOut, 0.5f, 0.325f}, // end tangent 1.4
        {Style::EaseInOut, -1.0f, 0.0f},
        {Style::EaseInOut, 2.0f, 1.0f},
        {Style::HardOut, 1.0f, 1.0f},
        {Style::Cut, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        CameraBlendDefinition blend{c.style, 2.0f};
        EXPECT_NEAR(blend.Weight(c.u), c.expected, 1e-5f) << static_cast<int>(c.style) << " at " << c.u;
    }
}

TEST(CameraBlendDefinition, DefaultsToEaseInOutOverTwoSecondsAndCutsHaveNoDuration)
{
    CameraBlendDefinition blend;
    EXPECT_EQ(blend.style, Style::EaseInOut);
    EXPECT_FLOAT_EQ(blend.Duration(), 2.0f);
    EXPECT_EQ((CameraBlendDefinition{Style::Cut, 2.0f}).Duration(), 0.0f);
    EXPECT_EQ((CameraBlendDefinition{Style::Linear, -1.0f}).Duration(), 0.0f);
    EXPECT_EQ((CameraBlendDefinition{Style::Linear, std::numeric_limits<float>::quiet_NaN()}).Duration(), 0.0f);
}

} // namespace
