#include "platform/io/UnixClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// Save stamps stay whole seconds rounded down (also before 1970); the fraction is there for
// whoever asks for it, from the system clock as from an injected one.
TEST(UnixClock, FractionsOfASecondAreKeptAndWholeSecondsRoundDown)
{
    const struct {
        double source;
        std::int64_t whole;
    } cases[] = {{1'800'000'000.75, 1'800'000'000}, {-0.25, -1}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        UnixClock::SetSource([&c] { return c.source; });
        EXPECT_EQ(UnixClock::Now(), c.whole) << c.source;
        if (!std::isnan(c.source)) {
            EXPECT_EQ(UnixClock::NowSeconds(), c.source);
        }
    }
    UnixClock::ResetSource();
    // Two readings a few milliseconds apart differ: the system clock is not cut to seconds.
    const double first = UnixClock::NowSeconds();
    double later = first;
    for (int i = 0; i < 1'000'000 && later == first; ++i)
        later = UnixClock::NowSeconds();
    EXPECT_GT(later, first);
    EXPECT_LT(later - first, 1.0);
}

} // namespace
} // namespace Platform
