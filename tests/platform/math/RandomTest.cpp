/*
 * Checks that the static generator repeats its sequence for a given seed and keeps its draws in
 * range; each test seeds the shared state first, so its result does not depend on what ran before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Random.h"

using Platform::Random;

TEST(Random, ASeedRepeatsItsSequence)
{
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 16; ++i)
            values.push_back(Random::Value());
        return values;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, DrawsStayInsideTheirRanges)
{
    Random::InitState(7);
    // Both start outside the drawable values -3 to 3, so the checks after the loop pass only if
    // the two end values were really drawn.
    int lowest = 10, highest = -10;
    float circleMax = 0.0f, circleSum = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(0.6f, 0.8f);
        ASSERT_TRUE(v >= 0.6f && v <= 0.8f) << v;
        const int n = Random::Range(-3, 4); // max exclusive
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        const Platform::Vector2 p = Random::InsideUnitCircle();
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        circleMax = std::max(circleMax, r);
        circleSum += r;
    }
    EXPECT_EQ(lowest, -3);
    EXPECT_EQ(highest, 3);
    // An empty integer range returns its minimum, although the maximum is otherwise exclusive.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_LE(circleMax, 1.0f + 1e-6f);
    // Uniform over the disc, not over the radius: the mean distance is 2/3.
    EXPECT_NEAR(circleSum / 20000.0f, 2.0f / 3.0f, 0.01f);
}
