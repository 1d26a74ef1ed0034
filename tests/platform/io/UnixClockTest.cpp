#include "platform/io/UnixClock.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(UnixClock, AnInjectedSourceIsUsedUntilReset)
{
    std::int64_t now = 4'102'444'800; // 2100-01-01: past the 32-bit range
    UnixClock::SetSource([&now] { return now; });
    EXPECT_EQ(UnixClock::Now(), 4'102'444'800);
    now += 3600;
    EXPECT_EQ(UnixClock::Now(), 4'102'448'400);

    UnixClock::ResetSource();
    const std::int64_t system = UnixClock::Now();
    EXPECT_GT(system, 1'700'000'000); // after November 2023: the real clock, in seconds
    EXPECT_LT(system, 4'102'444'800);
}

} // namespace
} // namespace Platform
