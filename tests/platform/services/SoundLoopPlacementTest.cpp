// Placed loops: a loop heard from a world position, moved while it plays, with the sink told.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/log/Log.h"
#include "platform/services/SoundService.h"

namespace {

using namespace Platform;

// Keeps what the service reports about loops so the test can count and compare it; the callbacks
// for one-shots, stops, music and volume do nothing because no check here needs them.
struct LoopSink : SoundSink {
    struct Move {
        std::uint64_t loop;
        Vector3 position;
    };
    std::vector<SoundRecord> started;
    std::vector<Move> moves;
    std::vector<std::uint64_t> changed;
    void SoundPlayed(const SoundRecord&) override {}
    void LoopStarted(std::uint64_t, const SoundRecord& sound) override { started.push_back(sound); }
    void LoopChanged(std::uint64_t loop, float, float) override { changed.push_back(loop); }
    void LoopStopped(std::uint64_t) override {}
    void LoopMoved(std::uint64_t loop, Vector3 position) override { moves.push_back({loop, position}); }
    void MusicChanged(const std::vector<MusicVoice>&) override {}
    void VolumeChanged(AudioType, float) override {}
};

TEST(SoundLoopPlacementTest, PlacedLoopsCarryTheirPositionToTheRecordAndTheSink)
{
    SoundService service;
    LoopSink sink;
    SoundService::SetSink(&sink);

    SoundHandle roll = SoundService::PlayLoopAt("roll_snow", {1, 2, 3}, 0.0f, 1.0f);
    ASSERT_TRUE(roll.IsPlaying());
    EXPECT_TRUE(roll.IsPlaced());
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_TRUE(sink.started[0].placed);
    EXPECT_EQ(sink.started[0].position, Vector3(1, 2, 3));

    roll.SetPosition({4, 5, 6});
    roll.SetVolume(0.4f);
    roll.SetPitch(1.1f);
    // Volume and pitch changes arrive through LoopChanged, so only the SetPosition call adds a
    // move.
    ASSERT_EQ(sink.moves.size(), 1u);
    EXPECT_EQ(sink.moves[0].position, Vector3(4, 5, 6));
    ASSERT_EQ(service.PlayingLoops().size(), 1u);
    // The loop's record follows the handle: it holds the moved position and the new volume and
    // pitch, not the values the loop started with.
    const SoundRecord now = service.PlayingLoops()[0];
    EXPECT_EQ(now.position, Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(now.volume, 0.4f);
    EXPECT_FLOAT_EQ(now.pitch, 1.1f);

    // An unplaced loop becomes placed when moved; a bad position is refused and changes nothing.
    SoundHandle hum = SoundService::PlayLoop("rubber_stretch");
    EXPECT_FALSE(hum.IsPlaced());
    LogCapture log;
    roll.SetPosition({NAN, 0, 0});
    EXPECT_EQ(roll.Position(), Vector3(4, 5, 6));
    EXPECT_FALSE(SoundService::PlayLoopAt("roll_sand", {INFINITY, 0, 0}).IsPlaying());
    // One warning for the NaN move and one for the infinite start position, which gives back a
    // handle that is not playing.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    hum.SetPosition({0, 0, 9});
    EXPECT_TRUE(hum.IsPlaced());

    roll.Stop();
    EXPECT_FALSE(roll.IsPlaced());
    roll.SetPosition({1, 1, 1}); // a stopped loop tells nobody
    // The two moves are roll to (4, 5, 6) and hum to (0, 0, 9); the refused move and the one after
    // Stop do not reach the sink.
    EXPECT_EQ(sink.moves.size(), 2u);
    // The sink is declared after the service and so destroyed first; detaching it keeps the
    // service from pointing at a dead object.
    SoundService::SetSink(nullptr);
}

} // namespace
