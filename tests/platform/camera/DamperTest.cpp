/*
 * Checks the damping formula, scalar and per axis. Damp returns the part of the distance to cover
 * now, not the part that remains.
 */
#include "platform/camera/Damper.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

// The share left is 0.01^(deltaTime / dampTime): half a damp time leaves 0.1, so 10 yields 9 and
// -4 yields -3.6.
TEST(Damper, LeavesOnePercentAfterTheDampTimeAndSkipsDegenerateInput)
{
    struct Case {
        float initial, dampTime, deltaTime, expected;
        const char* why;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 1.0f, 9.9f, "one damp time covers 99 %"},
        {10.0f, 2.0f, 1.0f, 9.0f, "half a damp time covers 90 %"},
        {-4.0f, 0.5f, 0.25f, -3.6f, "negative distances mirror"},
        {10.0f, 0.0f, 1.0f / 60.0f, 10.0f, "no damp time: all at once"},
        {10.0f, 5e-5f, 1.0f / 60.0f, 10.0f, "damp times below 1e-4 count as none"},
        {5e-5f, 1.0f, 1.0f / 60.0f, 5e-5f, "distances below 1e-4 are not damped"},
        {10.0f, 1.0f, 0.0f, 0.0f, "no time passed: nothing"},
        {10.0f, 1.0f, 5e-5f, 0.0f, "time below 1e-4: nothing"},
        {10.0f, 1.0f, -1.0f, 0.0f, "the snap marker is not a time"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Damper::Damp(c.initial, c.dampTime, c.deltaTime), c.expected, 1e-4f) << c.why;

    // Each axis uses its own damp time: 1 covers 99 %, 2 covers 90 % and 0 covers everything.
    const Vector3 v = Damper::Damp(Vector3(10.0f, 10.0f, 10.0f), Vector3(1.0f, 2.0f, 0.0f), 1.0f);
    EXPECT_NEAR(v.x, 9.9f, 1e-4f);
    EXPECT_NEAR(v.y, 9.0f, 1e-4f);
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
}

} // namespace
