/*
 * Tests that vibrations are recorded while haptics are on and dropped while they are off. The
 * static calls act on the service object alive in the test, whose record list and change event are
 * then inspected. A switch of state raises the event; setting the same state again does not.
 */
#include <gtest/gtest.h>

#include <limits>

#include <vector>

#include "platform/log/Log.h"
#include "platform/services/HapticService.h"

namespace Platform {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(HapticServiceTest, PlaysAreRecordedOnlyWhileOn)
{
    HapticService haptics;
    std::vector<bool> states;
    haptics.stateChanged.Add([&](bool on) { states.push_back(on); });
    ASSERT_TRUE(HapticService::IsEnabled());

    HapticService::Play(HapticPreset::LightImpact);
    HapticService::SetEnabled(false);
    HapticService::Play(HapticPreset::HeavyImpact);
    HapticService::PlayCustom(0.2f, 0.5f);
    HapticService::SetEnabled(false); // no change, no notice
    HapticService::SetEnabled(true);
    HapticService::Play(HapticPreset::Rigid);
    // An intensity above 1 is not refused but recorded as 1.0, as the last entry below shows.
    HapticService::PlayCustom(0.2f, 1.5f);

    // Three SetEnabled calls give two notices, because the repeated false changes nothing.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(haptics.Played(), (std::vector<HapticRecord>{
                                    {HapticPreset::LightImpact, 0.0f, 0.0f},
                                    {HapticPreset::Rigid, 0.0f, 0.0f},
                                    {std::nullopt, 0.2f, 1.0f},
                                }));
}

TEST(HapticServiceTest, StartsInTheGivenStateAndRefusesBadCustomVibrations)
{
    HapticService haptics(false);
    HapticService::Play(HapticPreset::Success);
    EXPECT_FALSE(HapticService::IsEnabled());
    EXPECT_TRUE(haptics.Played().empty());

    // Switched on first, so that the empty list below is due to the bad values and not to the
    // service being off.
    HapticService::SetEnabled(true);
    LogCapture log;
    HapticService::PlayCustom(0.0f, 1.0f);
    // NaN fails the finite check and a duration of 0 the other one; both log the same warning,
    // hence the count of 2.
    HapticService::PlayCustom(0.1f, NaN);
    EXPECT_EQ(log.Count(LogType::Warning, "HapticService::PlayCustom: the duration must be above 0 s and the intensity a finite number; nothing played."), 2);
    EXPECT_TRUE(haptics.Played().empty());
}

} // namespace
} // namespace Platform
