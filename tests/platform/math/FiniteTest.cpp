/*
 * Checks that Finite accepts a number, vector or quaternion only when no component is NaN or
 * infinite. Each bad value is put into one component at a time.
 */
#include <limits>

#include <gtest/gtest.h>

#include "platform/math/Finite.h"

using namespace Platform;

namespace {

// A bad value in any one component makes the whole value not finite.
TEST(FiniteTest, EveryComponentCounts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    // The largest float is still finite, so a check that sums or squares components and overflows
    // would fail here.
    EXPECT_TRUE(Finite(Vector3(max, -max, 0.0f)));
    EXPECT_TRUE(Finite(Quaternion(1.0f, 0.0f, 0.0f, 0.0f)));
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Finite(bad));
        for (int i = 0; i < 2; ++i) {
            Vector2 v(1.0f);
            // The other components stay at 1, so only component i can cause the refusal.
            v[i] = bad;
            EXPECT_FALSE(Finite(v)) << i;
        }
        for (int i = 0; i < 3; ++i) {
            Vector3 v(1.0f);
            v[i] = bad;
            EXPECT_FALSE(Finite(v)) << i;
        }
        for (int i = 0; i < 4; ++i) {
            Vector4 v(1.0f);
            v[i] = bad;
            EXPECT_FALSE(Finite(v)) << i;
            Quaternion q(1.0f, 0.0f, 0.0f, 0.0f);
            q[i] = bad;
            EXPECT_FALSE(Finite(q)) << i;
        }
    }
}

} // namespace
