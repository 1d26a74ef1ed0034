/*
 * Runs the whole chain from the sound service to an audio device opened through SDL, once with the
 * dummy driver and once with a driver that does not exist. Frames are pulled on SDL's own thread,
 * so the tests poll for what they expect. The driver is chosen through an environment variable,
 * which has to be set before AttachAudio is called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/desktop/audio/device/AudioOutput.h"
#include "platform/desktop/audio/Mixer.h"
#include "platform/log/Log.h"
#include "platform/services/SoundService.h"

namespace Platform::Desktop {
namespace {

// SDL's dummy driver pulls frames on its own audio thread like a real device, on any machine.
struct DummyDevice : testing::Test {
    DummyDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Removed again so that the choice does not carry over into other tests of the same process.
    ~DummyDevice() override { unsetenv("SDL_AUDIODRIVER"); }
};

// Asks every 5 ms and gives up after 5 seconds, so a stuck audio thread fails the test and does
// not hang it.
bool WaitFor(auto condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(DummyDevice, TheDevicePullsWhatTheServicePlaysUntilTheOutputIsGone)
{
    SoundService service;
    {
        auto output = AttachAudio();
        ASSERT_TRUE(output->IsOpen()) << output->Error();
        EXPECT_NE(SoundService::Sink(), nullptr);
        // The mixer belongs to the output, so this reference may not be used after the block.
        Mixer& mixer = output->GetMixer();
        ASSERT_TRUE(WaitFor([&] { return mixer.RenderedFrames() > 0; })) << "the audio thread never pulled";

        SoundHandle loop = SoundService::PlayLoop("rubber_stretch");
        SoundService::PlaySound("coin_pickup");
        EXPECT_TRUE(WaitFor([&] { return mixer.ActiveVoices() == 2; }));
        loop.Stop();
        EXPECT_TRUE(WaitFor([&] { return mixer.ActiveVoices() == 0; })) << "the one-shot ended, the loop stopped";
        output->SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    }
    EXPECT_EQ(SoundService::Sink(), nullptr) << "the service no longer tells a closed output";
    SoundService::PlaySound("coin_pickup"); // and playing goes on without it
    // The loop and the two one-shots, the last of them played with no sink attached.
    EXPECT_EQ(service.PlayedCount(), 3u);
}

TEST(AudioOutputTest, AMachineWithoutADeviceSaysSoAndPlaysSilent)
{
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SoundService service;
    // Has to exist before AttachAudio, which logs the warning.
    LogCapture log;
    auto output = AttachAudio();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(output->IsOpen());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Playing without sound: " + output->Error() + "."));
    EXPECT_EQ(SoundService::Sink(), nullptr);
    SoundService::PlaySound("coin_pickup");
    EXPECT_EQ(service.PlayedCount(), 1u);
}

} // namespace
} // namespace Platform::Desktop
