#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/WheelFrictionCurve.h"

using namespace Platform;

TEST(WheelFrictionCurveTest, PassesThroughItsPointsOnATableOfSlips)
{
    const WheelFrictionCurve forward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    const WheelFrictionCurve grippy{0.25f, 1.0f, 0.6f, 0.75f, 0.8f}; // a sideways tyre at grip 0.8
    const WheelFrictionCurve outOfOrder{0.5f, 1.0f, 0.2f, 0.3f, 1.0f};
    struct Case { const WheelFrictionCurve* curve; float slip, value; };
    const Case cases[] = {
        {&forward, 0.0f, 0.0f},
        {&forward, 0.1f, 0.4375f}, // rising piece: u (2 - u) at u = 1/4
        {&forward, 0.2f, 0.75f},
        {&forward, 0.4f, 1.0f},    // extremum
        {&forward, 0.6f, 0.75f},   // falling piece halfway: mean of extremum and asymptote
        {&forward, 0.7f, 0.578125f},
        {&forward, 0.8f, 0.5f},    // asymptote
        {&forward, 3.0f, 0.5f},    // flat beyond
        {&forward, -0.2f, -0.75f}, // odd in slip
        {&forward, -9.0f, -0.5f},
        {&grippy, 0.25f, 0.8f},    // stiffness scales both values
        {&grippy, 1.0f, 0.6f},
        {&outOfOrder, 0.25f, 0.75f}, // the extremum wins; the asymptote starts right after it
        {&outOfOrder, 0.6f, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.slip), c.value, 1e-5f) << "slip " << c.slip;
    EXPECT_EQ(forward.Evaluate(std::nanf("")), 0.0f);
}

TEST(WheelFrictionCurveTest, IsSmoothWithoutOvershoot)
{
    const WheelFrictionCurve curve{0.25f, 1.0f, 0.6f, 0.75f, 0.8f};
    float previous = 0.0f;
    float peak = 0.0f;
    for (int i = 1; i <= 2000; ++i) {
        const float s = 0.001f * static_cast<float>(i);
        const float v = curve.Evaluate(s);
        // No jump anywhere: a step of 1 mm moves the value by less than the start slope allows.
        EXPECT_LT(std::fabs(v - previous), 0.001f * 2.0f * 0.8f / 0.25f + 1e-5f) << s;
        if (s <= 0.25f)
            EXPECT_GE(v, previous) << s; // rising up to the peak
        else
            EXPECT_GE(v, 0.75f * 0.8f - 1e-6f) << s; // never dips under the asymptote
        peak = std::max(peak, v);
        previous = v;
    }
    EXPECT_NEAR(peak, 0.8f, 1e-6f);
    // Flat tangents at both joints.
    for (float joint : {0.25f, 0.6f})
        EXPECT_NEAR(curve.Evaluate(joint + 1e-3f) - curve.Evaluate(joint - 1e-3f), 0.0f, 1e-4f) << joint;
}
