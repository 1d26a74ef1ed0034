/*
 * Tests the particle service through its records and through the handles that Play returns. Static
 * calls act on the service alive in the test, which records each accepted play even if the name is
 * unknown. A handle controls the one effect it was made for and may outlive the service.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/log/Log.h"
#include "platform/services/ParticleService.h"

namespace Platform {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(ParticleServiceTest, PlaysAreRecordedAndStopOnlyTouchesItsOwnEffect)
{
    ParticleService particles;
    ParticleHandle confetti = ParticleService::Play("Confetti", {1.0f, 2.5f, 3.0f}, 1.3f);
    ParticleHandle unknown = ParticleService::Play("Not In The Library", {0.0f, 0.0f, 0.0f});

    ASSERT_EQ(particles.Played().size(), 2u);
    const ParticleRecord first = particles.Played()[0];
    EXPECT_EQ(first.name, "Confetti");
    EXPECT_EQ(first.position, Vector3(1.0f, 2.5f, 3.0f));
    EXPECT_EQ(first.scale, 1.3f);
    EXPECT_EQ(particles.Played()[1].name, "Not In The Library");
    // The scale was left out of the call and defaults to 1.
    EXPECT_EQ(particles.Played()[1].scale, 1.0f);

    // Copies share one effect, so stopping the copy also stops the original; a second Stop changes
    // nothing.
    ParticleHandle copy = confetti;
    copy.Stop();
    copy.Stop();
    EXPECT_FALSE(confetti.IsPlaying());
    EXPECT_TRUE(unknown.IsPlaying());
    EXPECT_TRUE(particles.Played()[0].stopped);
    EXPECT_FALSE(particles.Played()[1].stopped);

    // Forgetting the records does not stop what plays.
    particles.Clear();
    EXPECT_TRUE(unknown.IsPlaying());
    unknown.Stop();
    EXPECT_FALSE(unknown.IsPlaying());
}

TEST(ParticleServiceTest, BadPlaysAreSkippedAndHandlesOutliveTheService)
{
    // Declared outside the scope so that it is still there after the service is destroyed.
    ParticleHandle handle;
    {
        ParticleService particles;
        LogCapture log;
        // An empty name and a NaN position each log a warning, leave no record and return a handle
        // that is not playing.
        EXPECT_FALSE(ParticleService::Play("", {0.0f, 0.0f, 0.0f}).IsPlaying());
        EXPECT_FALSE(ParticleService::Play("Water Splash", {NaN, 0.0f, 0.0f}).IsPlaying());
        EXPECT_EQ(log.Count(LogType::Warning), 2);
        EXPECT_TRUE(particles.Played().empty());
        handle = ParticleService::Play("Water Splash", {0.0f, 0.0f, 0.0f});
        ASSERT_TRUE(handle.IsPlaying());
    }
    // The effect ended with its service, and Stop on such a handle does nothing.
    EXPECT_FALSE(handle.IsPlaying());
    handle.Stop();
}

} // namespace
} // namespace Platform
