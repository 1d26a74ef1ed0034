/*
 * Plays small made-up clips straight on a Mixer, renders them into interleaved stereo buffers and
 * measures the result. Constant clips show gains, fades and the number of voices as plain levels;
 * cosines show pitch through zero crossings and clicks through the largest step between samples.
 * What Play, SetVolume and Stop ask for is checked after a later Render, so the tests render
 * before they look at the output or count voices. The last test issues commands on one thread
 * while another renders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/desktop/audio/Mixer.h"

namespace Platform::Desktop {
namespace {

constexpr int Rate = 48000;

// With every sample equal, the output is this value times the gain, whatever the pitch or the
// place in the clip.
AudioClip Constant(float value, int frames, bool loop = false)
{
    return {"constant", Rate, std::vector<float>(static_cast<std::size_t>(frames), value), loop};
}

// Whole cycles, so that it loops seamlessly; a cosine, so that the wrap is at a peak, where a
// loop that read past its end as silence would click.
AudioClip Sine(float hz, int cycles, int rate = Rate)
{
    // For 11 cycles of 440 Hz at 48000 this is 11 * 48000 / 440 = 1200 frames. Where the division
    // is not exact the count is rounded, and the phase below is taken from cycles / frames, so the
    // clip still holds whole cycles.
    const int frames = static_cast<int>(std::lround(cycles * rate / hz));
    AudioClip clip{"sine", rate, std::vector<float>(static_cast<std::size_t>(frames)), true};
    for (int i = 0; i < frames; ++i)
        clip.samples[static_cast<std::size_t>(i)] = 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * static_cast<float>(cycles) * static_cast<float>(i) / static_cast<float>(frames));
    return clip;
}

std::vector<float> Render(Mixer& mixer, int frames)
{
    // Filled with 9, far above what the clips here can reach, so that a sample the mixer failed to
    // write shows up in the checks.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 9.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// Frame n has its left sample at 2n and its right one at 2n + 1.
float Left(const std::vector<float>& out, int frame) { return out[static_cast<std::size_t>(frame) * 2]; }
float Right(const std::vector<float>& out, int frame) { return out[static_cast<std::size_t>(frame) * 2 + 1]; }

// Looks back from the end for a left sample that is not exactly zero and gives its frame, or -1
// for silence. A clip that happens to end on a zero reads slightly short, so callers allow a frame
// or two.
int LastSounding(const std::vector<float>& out)
{
    for (int i = static_cast<int>(out.size() / 2) - 1; i >= 0; --i)
        if (Left(out, i) != 0.0f)
            return i;
    return -1;
}

// One crossing from below zero to zero or above is counted per cycle. The loop starts at from + 1
// because each sample is compared with the one before it.
int UpwardZeroCrossings(const std::vector<float>& out, int from, int to)
{
    int count = 0;
    for (int i = from + 1; i < to; ++i)
        count += Left(out, i - 1) < 0.0f && Left(out, i) >= 0.0f;
    return count;
}

// The largest jump between neighbouring left samples in the range. A click or an unramped gain
// shows as a step far larger than the signal's own slope.
float MaxStep(const std::vector<float>& out, int from, int to)
{
    float step = 0.0f;
    for (int i = from + 1; i < to; ++i)
        step = std::max(step, std::abs(Left(out, i) - Left(out, i - 1)));
    return step;
}

TEST(MixerTest, VoiceBusAndMasterVolumesMultiply)
{
    struct Case {
        float voice, soundBus, musicBus, master;
        AudioBus bus;
        float expected; // times the clip's 0.5
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, AudioBus::Sound, 1.0f},
        {0.25f, 1.0f, 1.0f, 1.0f, AudioBus::Sound, 0.25f},
        {0.0f, 1.0f, 1.0f, 1.0f, AudioBus::Sound, 0.0f},
        {0.5f, 0.5f, 0.1f, 1.0f, AudioBus::Sound, 0.25f}, // the music bus does not touch sounds
        {0.5f, 0.1f, 0.5f, 1.0f, AudioBus::Music, 0.25f},
        {1.0f, 0.5f, 1.0f, 0.5f, AudioBus::Sound, 0.25f},
        {3.0f, 1.0f, 1.0f, 1.0f, AudioBus::Sound, 1.0f}, // clamped to 1
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 1.0f, AudioBus::Sound, 0.0f},
    };
    // Twice as long as what is rendered, so the voice does not end during the check.
    const AudioClip clip = Constant(0.5f, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "voice " << c.voice << " sound bus " << c.soundBus << " music bus " << c.musicBus << " master " << c.master);
        Mixer mixer(Rate);
        // The volumes are set before anything is rendered, and the check begins at frame 0, so
        // they have to apply in full from the first sample with no ramp. The fourth case gives 0.5
        // * 0.5 * 0.5 = 0.125 at the output.
        mixer.SetBusVolume(AudioBus::Sound, c.soundBus);
        mixer.SetBusVolume(AudioBus::Music, c.musicBus);
        mixer.SetMasterVolume(c.master);
        ASSERT_NE(mixer.Play({.clip = &clip, .volume = c.voice, .bus = c.bus}), 0u);
        const auto out = Render(mixer, 1000);
        for (int i = 0; i < 1000; i += 97) {
            EXPECT_FLOAT_EQ(Left(out, i), 0.5f * c.expected);
            EXPECT_FLOAT_EQ(Right(out, i), 0.5f * c.expected);
        }
    }
}

TEST(MixerTest, PitchResamplesTheClip)
{
    // 480 Hz over 4800 frames at the mixer's rate; the clip's own rate counts as well.
    struct Case {
        float pitch;
        int clipRate;
        int expectedFrames;
        int expectedCycles; // in the first 2400 output frames
    };
    const Case cases[] = {
        {1.0f, Rate, 4800, 24},
        {2.0f, Rate, 2400, 48},
        {0.5f, Rate, 9600, 12},
        {1.0f, Rate / 2, 9600, 12}, // a clip made at 24 kHz lasts twice as long
        {100.0f, Rate, 300, 0},      // clamped to 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " clip rate " << c.clipRate);
        // The frequency is scaled with the clip's rate, so every case has 4800 samples. At 24 kHz
        // that is 48 cycles of 240 Hz, which take 9600 output frames and put 12 cycles into the
        // first 2400.
        AudioClip clip = Sine(480.0f * static_cast<float>(c.clipRate) / Rate, 48, c.clipRate);
        // Sine marks its clips as looping; here the clip has to end so that its length can be
        // measured.
        clip.loop = false;
        Mixer mixer(Rate);
        mixer.Play({.clip = &clip, .pitch = c.pitch});
        // Longer than the slowest case's 9600 frames, so every voice has ended when they are
        // counted.
        const auto out = Render(mixer, 12000);
        // The clamped pitch gives 4800 / 16 = 300 frames.
        EXPECT_NEAR(LastSounding(out), c.expectedFrames, 2);
        // A zero marks the case whose sound ends long before frame 2400, where a count of cycles
        // would say nothing.
        if (c.expectedCycles > 0) {
            EXPECT_NEAR(UpwardZeroCrossings(out, 0, 2400), c.expectedCycles, 1);
        }
        EXPECT_EQ(mixer.ActiveVoices(), 0);
    }
}

TEST(MixerTest, LoopsWrapWithoutAClick)
{
    const AudioClip clip = Sine(440.0f, 11); // 1200 frames
    for (float pitch : {1.0f, 1.37f, 0.71f}) {
        SCOPED_TRACE(pitch);
        Mixer mixer(Rate);
        mixer.Play({.clip = &clip, .pitch = pitch, .loop = true});
        const auto out = Render(mixer, 6000);
        // A sine of 440 Hz times the pitch moves at most 2 pi f / rate times its amplitude.
        const float smooth = 0.5f * 2.0f * std::numbers::pi_v<float> * 440.0f * pitch / Rate;
        // At pitch 1 the bound is about 0.029, with 2 percent to spare. A wrap that read silence
        // at the cosine's peak would jump by up to 0.5.
        EXPECT_LE(MaxStep(out, 0, 6000), smooth * 1.02f);
        // Even at pitch 0.71, 5000 output frames use 3550 clip frames, nearly three turns of the
        // 1200.
        EXPECT_GT(MaxStep(out, 5000, 6000), smooth * 0.9f) << "still playing after several turns";
        EXPECT_EQ(mixer.ActiveVoices(), 1);
    }
}

TEST(MixerTest, DistanceAttenuatesAndDirectionPans)
{
    // Inverse distance clamped: reference 2 m, maximum 60 m, rolloff 1 gives 2 / d in between.
    struct Case {
        glm::vec3 where;
        float gain;
    };
    const Case ahead[] = {
        {{0, 0, 0}, 1.0f}, {{0, 0, 1}, 1.0f}, {{0, 0, 2}, 1.0f}, {{0, 0, 4}, 0.5f}, {{0, 0, 10}, 0.2f}, {{0, 0, -10}, 0.2f},
        {{0, 0, 60}, 2.0f / 60.0f}, {{0, 0, 500}, 2.0f / 60.0f}, // held from the maximum on
    };
    const AudioClip clip = Constant(0.5f, 4000);
    for (const Case& c : ahead) {
        SCOPED_TRACE(c.where.z);
        Mixer mixer(Rate);
        mixer.Play({.clip = &clip, .positional = true, .position = c.where});
        const auto out = Render(mixer, 100);
        EXPECT_NEAR(Left(out, 50), 0.5f * c.gain, 1e-5f);
        EXPECT_NEAR(Right(out, 50), 0.5f * c.gain, 1e-5f);
    }

    // To the side: louder in the near ear, the same power as straight ahead.
    Mixer mixer(Rate);
    mixer.Play({.clip = &clip, .positional = true, .position = {4, 0, 0}});
    auto out = Render(mixer, 100);
    const float l = Left(out, 50), r = Right(out, 50);
    EXPECT_GT(r, 2.0f * l);
    EXPECT_GT(l, 0.0f) << "the far ear still hears it";
    // At 4 m the gain is 0.5, so straight ahead each ear would get 0.25 and the power would be
    // 0.125. Panning shares that power out between the ears without changing the sum.
    EXPECT_NEAR(l * l + r * r, 2.0f * 0.25f * 0.25f, 1e-5f);

    // The listener turned round: the same sound is now on the left, and moving it away is heard.
    mixer.SetListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    // Two blocks are rendered and the second is read, which leaves the first for the gains to move
    // to their new values.
    out = Render(mixer, Mixer::BlockFrames * 2);
    // Facing -z with y up puts +x on the left, so the two levels measured before change places.
    EXPECT_NEAR(Left(out, Mixer::BlockFrames + 10), r, 1e-5f);
    EXPECT_NEAR(Right(out, Mixer::BlockFrames + 10), l, 1e-5f);
}

TEST(MixerTest, FinishedOneShotsFreeTheirVoices)
{
    // Each playing voice adds 0.01, so the output level further down also tells how many are
    // sounding.
    const AudioClip shot = Constant(0.01f, 1000), loop = Constant(0.01f, 1000, true);
    Mixer mixer(Rate);
    mixer.Play({.clip = &shot});
    const VoiceId looping = mixer.Play({.clip = &loop, .loop = true});
    Render(mixer, 500);
    EXPECT_EQ(mixer.ActiveVoices(), 2);
    // 500 + 600 frames go past the one-shot's 1000.
    Render(mixer, 600);
    EXPECT_EQ(mixer.ActiveVoices(), 1) << "the one-shot has ended, the loop goes on";

    mixer.Stop(looping);
    const auto out = Render(mixer, 2000);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_GT(LastSounding(out), 100) << "the stop fades rather than cuts";
    // The fade lasts StopFade seconds; the 2 frames allow for rounding.
    EXPECT_LT(LastSounding(out), static_cast<int>(Mixer::StopFade * Rate) + 2);

    // With every voice busy, the one-shot that started first makes way; loops never do.
    for (int i = 0; i < Mixer::MaxVoices - 1; ++i)
        mixer.Play({.clip = &loop, .loop = true});
    // Long enough that it cannot end by itself during the test, so only being replaced can free
    // its voice.
    const AudioClip longShot = Constant(0.01f, 100000);
    mixer.Play({.clip = &longShot});
    Render(mixer, 10);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::MaxVoices);
    // Takes the place of `longShot`, the one one-shot playing among the loops.
    const VoiceId second = mixer.Play({.clip = &shot});
    mixer.Play({.clip = &shot}); // takes the place of `second`
    auto tail = Render(mixer, 100);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::MaxVoices);
    // MaxVoices - 1 loops and the newest shot at 0.01 each; the two replaced shots no longer add
    // to the level by frame 50.
    EXPECT_NEAR(Left(tail, 50), 0.01f * Mixer::MaxVoices, 1e-4f);
    mixer.Stop(second, 0.0f); // already gone: nothing else stops
    Render(mixer, 10);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::MaxVoices);
}

TEST(MixerTest, MusicFadesInAndOut)
{
    const AudioClip clip = Constant(0.5f, Rate, true);
    Mixer mixer(Rate);
    // The fade of 0.1 s is 4800 frames, so frame 2400 is at half of the clip's 0.5.
    const VoiceId music = mixer.Play({.clip = &clip, .loop = true, .bus = AudioBus::Music, .fadeInSeconds = 0.1f});
    auto out = Render(mixer, 9600); // 0.2 s
    EXPECT_NEAR(Left(out, 0), 0.0f, 1e-3f);
    EXPECT_NEAR(Left(out, 2400), 0.25f, 1e-3f) << "halfway through a linear fade";
    EXPECT_NEAR(Left(out, 4800), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(Left(out, 9000), 0.5f);

    // 0.2 s is 9600 frames, counted from the start of the next render: a quarter of the way, at
    // frame 2400, the level is 0.75 * 0.5 = 0.375.
    mixer.SetVolume(music, 0.0f, 0.2f);
    out = Render(mixer, 9600 * 2);
    EXPECT_NEAR(Left(out, 2400), 0.375f, 1e-3f);
    EXPECT_NEAR(Left(out, 4800), 0.25f, 1e-3f);
    EXPECT_NEAR(Left(out, 9600), 0.0f, 1e-3f);
    EXPECT_EQ(mixer.ActiveVoices(), 1) << "a fade to silence keeps the voice";
    mixer.Stop(music, 0.3f);
    Render(mixer, 100);
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "a silent voice stops at once";
}

TEST(MixerTest, VolumeChangesAreRampedNotStepped)
{
    const AudioClip clip = Constant(0.5f, Rate, true);
    Mixer mixer(Rate);
    const VoiceId voice = mixer.Play({.clip = &clip, .loop = true});
    // Gets the voice sounding at full level first, so that the changes below have something to
    // ramp from.
    Render(mixer, 100);
    mixer.SetVolume(voice, 0.0f); // the default ramp
    mixer.SetBusVolume(AudioBus::Sound, 0.5f);
    const auto out = Render(mixer, 4000);
    // Unramped, the output would fall by 0.25 and then 0.25 in single steps.
    EXPECT_LT(MaxStep(out, 0, 4000), 0.005f);
    // The ramp arrives at exactly zero and does not just come near it.
    EXPECT_EQ(Left(out, 3999), 0.0f);
}

TEST(MixerTest, SixteenBitFramesAreScaledAndClamped)
{
    const AudioClip clip = Constant(0.5f, 2000), loud = Constant(0.9f, 2000);
    Mixer mixer(Rate);
    mixer.Play({.clip = &clip});
    std::vector<std::int16_t> out(2 * 600);
    mixer.Render(out.data(), 600);
    // Half of full scale. Index 1199 below is the right sample of the last of the 600 frames.
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[1199], 16384);
    // The first clip has 1400 of its 2000 frames left, so both sound together and add up to 1.4.
    // The sum has to stop at the largest 16-bit value; wrapped round, it would come out negative.
    mixer.Play({.clip = &loud});
    mixer.Render(out.data(), 600); // 0.5 + 0.9 is past full scale
    EXPECT_EQ(out[10], 32767);
}

TEST(MixerTest, MissingClipsAndNonsenseAreRefusedOrClamped)
{
    const AudioClip empty{"empty", Rate, {}, false};
    const AudioClip clip = Constant(0.5f, 1000);
    Mixer mixer(Rate);
    // 0 is the id for a voice that was not started, both for no clip and for a clip without
    // samples.
    EXPECT_EQ(mixer.Play({.clip = nullptr}), 0u);
    EXPECT_EQ(mixer.Play({.clip = &empty}), 0u);
    mixer.Play({.clip = &clip, .pitch = 0.0f}); // at the lowest pitch it still ends
    mixer.Play({.clip = &clip, .pitch = std::numeric_limits<float>::infinity()});
    mixer.Play({.clip = &clip, .positional = true, .position = {std::numeric_limits<float>::quiet_NaN(), 0, 0}});
    // At a sixteenth of the speed, 1000 clip frames take 16000 output frames; the 10 more go past
    // the end.
    const auto out = Render(mixer, 1000 * 16 + 10);
    for (float s : out)
        ASSERT_TRUE(std::isfinite(s));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// The game thread plays and stops while the audio thread renders; run under ThreadSanitizer.
TEST(MixerTest, CommandsAndRenderingRunOnTwoThreads)
{
    const AudioClip shot = Constant(0.01f, 300), loop = Constant(0.01f, 500, true);
    Mixer mixer(Rate);
    std::atomic<bool> done{false};
    // Renders until the flag is seen and then once more, so that commands given just before the
    // flag was set are also taken up on this thread.
    std::thread audio([&] {
        std::vector<float> out(512 * 2);
        while (!done.load())
            mixer.Render(out.data(), 512);
        mixer.Render(out.data(), 512);
    });
    for (int i = 0; i < 2000; ++i) {
        // Pitches 1 to 5 make the shots last between 300 and 60 frames, so they end at different
        // points of the rendered buffers.
        mixer.Play({.clip = &shot, .pitch = 1.0f + static_cast<float>(i % 5)});
        // The id is used at once, whether or not the audio thread has rendered since Play returned
        // it, so the commands that follow must also reach a voice that has not sounded yet.
        const VoiceId id = mixer.Play({.clip = &loop, .loop = true});
        mixer.SetVolume(id, 0.5f);
        mixer.SetPosition(id, {1, 0, 0});
        mixer.Stop(id, 0.0f);
        // Now and then gives the audio thread a chance to run and catch up with the commands.
        if (i % 100 == 0)
            std::this_thread::yield();
    }
    done = true;
    audio.join();
    // After the join no other thread renders, so this one may. The 1024 frames outlast the longest
    // shot of 300.
    std::vector<float> out(512 * 2);
    mixer.Render(out.data(), 512);
    mixer.Render(out.data(), 512);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    // Each pass gives five commands, 10000 in all, and none may be lost: a dropped Stop would
    // leave a loop playing for good.
    EXPECT_EQ(mixer.DroppedCommands(), 0u);
}

} // namespace
} // namespace Platform::Desktop
