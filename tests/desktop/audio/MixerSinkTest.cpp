/*
 * Drives the sound service with a mixer attached through a sink and checks the samples that come
 * out. The service's calls go to the sink, which plays them on the mixer, and the tests pull the
 * audio themselves, with no device and no second thread, so each level can be predicted. The clips
 * hold constant values, so a sample is the clip's value times the gains applied to it. Music fades
 * need the service to be advanced between pulls, which Play does in step with the audio.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/desktop/audio/Mixer.h"
#include "platform/desktop/audio/MixerSink.h"
#include "platform/log/Log.h"
#include "platform/services/MusicSource.h"
#include "platform/services/SoundService.h"

namespace Platform::Desktop {
namespace {

constexpr int Rate = 48000;
// 48000 / 60 = 800 frames.
constexpr int FrameAudio = Rate / 60; // frames of audio per game frame at 60 Hz

// Constant clips, so that what is heard is the gain itself.
const std::map<std::string, AudioClip, std::less<>>& Clips()
{
    // Built once and left unchanged, so the pointers that Find hands out stay valid for the whole
    // run. The transparent comparator lets Find look up a string_view without making a string.
    static const std::map<std::string, AudioClip, std::less<>> clips = [] {
        std::map<std::string, AudioClip, std::less<>> m;
        m["tone"] = {"tone", Rate, std::vector<float>(4800, 0.5f), false};
        m["steady"] = {"steady", Rate, std::vector<float>(4800, 0.5f), true};
        m["track_a"] = {"track_a", Rate, std::vector<float>(Rate, 0.5f), true};
        m["track_b"] = {"track_b", Rate, std::vector<float>(Rate, 0.25f), true};
        return m;
    }();
    return clips;
}

const AudioClip* Find(std::string_view name)
{
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : &it->second;
}

// The sound service with the mixer attached as its sink, and the audio pulled by hand.
struct Attached : testing::Test {
    // The sink is built from the mixer, so the mixer has to be declared first; it is then also
    // destroyed last.
    Mixer mixer{Rate};
    MixerSink sink{mixer, Find};

    Attached() { SoundService::SetSink(&sink); }
    // The sink is set on the service as a whole, not on one instance. It is taken off here, before
    // the members are destroyed, so that the next test does not start with a pointer to a dead
    // sink.
    ~Attached() override { SoundService::SetSink(nullptr); }

    // The left channel's last sample after `frames` more frames.
    float Pull(int frames = FrameAudio)
    {
        // Two floats per frame, left then right, so the last frame's left sample is at size - 2.
        // At least one frame must be asked for.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        mixer.Render(out.data(), frames);
        return out[out.size() - 2];
    }
    // Game frames, each followed by its share of audio; the level at the end of each.
    std::vector<float> Play(SoundService& service, int frames)
    {
        std::vector<float> levels;
        for (int i = 0; i < frames; ++i) {
            // The service moves first, so the audio pulled after it belongs to the same game
            // frame.
            service.Advance(1.0f / 60.0f);
            levels.push_back(Pull());
        }
        return levels;
    }
};

bool Monotonic(const std::vector<float>& levels, bool rising)
{
    // Equal neighbours pass in both directions, and the 1e-6 leaves room for float rounding.
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (rising ? levels[i] < levels[i - 1] - 1e-6f : levels[i] > levels[i - 1] + 1e-6f)
            return false;
    return true;
}

TEST_F(Attached, OneShotsAreHeardAndStillRecorded)
{
    SoundService service;
    SoundService::PlaySound("tone", 0.5f, 1.0f);
    // The clip's 0.5 times the volume 0.5.
    EXPECT_FLOAT_EQ(Pull(100), 0.25f);
    EXPECT_EQ(service.Played(), (std::vector<SoundRecord>{{"tone", 0.5f, 1.0f, false}})) << "the records are as before";
    // 100 of the clip's 4800 frames are already played, so 4800 more run past its end and the
    // voice is freed.
    Pull(4800);
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    // The sound type's volume scales what is heard, not what is recorded.
    SoundService::SetVolume(AudioType::Sound, 0.25f);
    SoundService::PlaySound("tone");
    // 0.5 * 0.25 = 0.125, while the record below keeps the requested volume of 1.
    EXPECT_FLOAT_EQ(Pull(100), 0.125f);
    EXPECT_EQ(service.Played().back().volume, 1.0f);
}

TEST_F(Attached, LoopsFollowTheirHandle)
{
    SoundService service;
    SoundHandle loop = SoundService::PlayLoop("steady", 1.0f);
    EXPECT_FLOAT_EQ(Pull(), 0.5f);
    loop.SetVolume(0.5f);
    // A tenth of a second, 4800 frames, so that the change of gain is over by the sample that is
    // read.
    EXPECT_FLOAT_EQ(Pull(Rate / 10), 0.25f);
    loop.Stop();
    EXPECT_EQ(Pull(), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(Attached, PlacedLoopsAreHeardFromWhereTheyAreAndFollowTheirMoves)
{
    SoundService service;
    // With the listener at the origin, the positions below are also the offsets from it.
    mixer.SetListener({0.0f, 0.0f, 0.0f});
    auto ears = [&] {
        std::vector<float> out(static_cast<std::size_t>(FrameAudio) * 2);
        for (int i = 0; i < 4; ++i) // past the gain ramps
            mixer.Render(out.data(), FrameAudio);
        return std::pair{out[out.size() - 2], out[out.size() - 1]};
    };
    SoundHandle loop = SoundService::PlayLoop("steady");
    auto [left, right] = ears();
    EXPECT_FLOAT_EQ(left, right) << "an unplaced loop sits in the middle";

    loop.SetPosition({1.0f, 0.0f, 0.0f}); // placed: to the right, within full-volume distance
    std::tie(left, right) = ears();
    EXPECT_GT(right, left * 2.0f);
    loop.SetPosition({-1.0f, 0.0f, 0.0f});
    std::tie(left, right) = ears();
    EXPECT_GT(left, right * 2.0f);
    // With the 2 / d law checked in MixerTest.cpp, 40 m gives a gain of 0.05, against full volume
    // at 1 m.
    loop.SetPosition({-40.0f, 0.0f, 0.0f});
    const float far = ears().first;
    EXPECT_LT(far, left * 0.2f) << "distance attenuates";
}

TEST_F(Attached, TheServiceGoingAwaySilencesEverything)
{
    {
        SoundService service;
        // The returned handle is dropped at once, yet the loop plays on: the two voices counted
        // below are this loop and the music.
        SoundService::PlayLoop("steady");
        SoundService::PlayMusic("track_a", 0.0f);
        service.Advance(1.0f / 60.0f);
        Pull();
        EXPECT_EQ(mixer.ActiveVoices(), 2);
    }
    // 9600 frames leave time for the stopped voices to fade before the last sample is read.
    EXPECT_EQ(Pull(Rate / 5), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(Attached, MusicFadesAsTheServiceFadesIt)
{
    SoundService service;
    SoundService::PlayMusic("track_a", 0.5f);
    // The fade of 0.5 s takes 30 game frames; the other 6 show that the level then holds. Index 16
    // is the level after 17 frames, about 17 / 30 * 0.5 = 0.28, hence the wide tolerance.
    const auto rising = Play(service, 36);
    EXPECT_LT(rising[3], 0.1f);
    EXPECT_NEAR(rising[16], 0.25f, 0.05f) << "halfway through the fade";
    EXPECT_NEAR(rising.back(), 0.5f, 1e-3f);
    EXPECT_TRUE(Monotonic(rising, true));

    SoundService::SetVolume(AudioType::Music, 0.5f);
    EXPECT_NEAR(Play(service, 2).back(), 0.25f, 1e-3f);

    SoundService::StopMusic(0.3f);
    const auto falling = Play(service, 24);
    // 0.3 s is 18 game frames. After 10 of them about 8 / 18 of 0.25 is left, 0.11, which is
    // within the tolerance.
    EXPECT_NEAR(falling[9], 0.125f, 0.03f);
    EXPECT_EQ(falling.back(), 0.0f);
    EXPECT_TRUE(Monotonic(falling, false));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(Attached, ASourceHandOverChangesTheTrack)
{
    SoundService service;
    SoundService::PlayMusic("track_a", 0.0f);
    Play(service, 2);
    MusicSource* level = SoundService::CreateMusicSource("level");
    level->SetClip("track_b");
    SoundService::SetActiveMusicSource(level, 0.3f);
    const auto levels = Play(service, 30);
    EXPECT_GT(levels[0], levels[3]) << "the old track fades out quickly";
    EXPECT_LT(levels[3], 0.05f) << "the new one starts from silence";
    EXPECT_NEAR(levels.back(), 0.25f, 1e-3f);
    // The old track has given up its voice and is not merely held at zero.
    EXPECT_EQ(mixer.ActiveVoices(), 1);

    // The same source with another clip: the new clip replaces the old at once.
    level->SetClip("track_a");
    level->Play();
    EXPECT_NEAR(Play(service, 10).back(), 0.5f, 1e-3f);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}

TEST_F(Attached, ASinkAttachedLateHearsWhatAlreadyPlays)
{
    // Undoes the fixture's attachment, so that the loop, the music and the volume are all set
    // while nobody listens.
    SoundService::SetSink(nullptr);
    SoundService service;
    SoundHandle loop = SoundService::PlayLoop("steady", 0.5f);
    SoundService::PlayMusic("track_a", 0.0f);
    SoundService::SetVolume(AudioType::Music, 0.0f);
    SoundService::SetSink(&sink);
    // 0.5 * 0.5 from the loop alone. If the music volume of 0 were not passed on when the sink is
    // attached, the track would add its own 0.5.
    EXPECT_FLOAT_EQ(Pull(), 0.25f) << "the loop, and the music on a silent bus";
    EXPECT_EQ(mixer.ActiveVoices(), 2);
    loop.Stop();
    EXPECT_EQ(Pull(), 0.0f);
}

TEST_F(Attached, UnknownClipsPlaySilentWithOneWarning)
{
    SoundService service;
    LogCapture log;
    SoundService::PlaySound("no_such_sound");
    SoundService::PlaySound("no_such_sound");
    Pull();
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    // The sound is asked for twice but the warning comes once, and the service still counts both
    // plays.
    EXPECT_EQ(log.Count(LogType::Warning, "No sound is made for the clip 'no_such_sound'; it plays silent."), 1);
    EXPECT_EQ(service.PlayedCount(), 2u);
}

} // namespace
} // namespace Platform::Desktop
