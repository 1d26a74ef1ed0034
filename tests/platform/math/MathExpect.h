#pragma once
// Shared by the math tests: the axes and a component-wise vector comparison.
#include <gtest/gtest.h>

#include "platform/math/MathTypes.h"

namespace MathTest {

inline const Platform::Vector3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

inline void ExpectVec(Platform::Vector3 got, Platform::Vector3 want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

} // namespace MathTest
