/*
 * Builds the clips, the mixer and a sink over both, opens a stereo float device through SDL and
 * makes the sink the sound service's current one. The device's callback then pulls mixed frames
 * from the mixer on SDL's audio thread. If the start fails, the object is still usable but has an
 * error text, no device and no attached sink. Teardown detaches the sink, closes the device and
 * quits the subsystem, in that order.
 */
#include "platform/desktop/audio/device/AudioOutput.h"

#include <SDL.h>

#include "platform/desktop/audio/Mixer.h"
#include "platform/desktop/audio/MixerSink.h"
#include "platform/desktop/audio/SynthesizedClips.h"
#include "platform/log/Log.h"
#include "platform/services/SoundService.h"

namespace Platform::Desktop {

// Declared in teardown order, reversed: the device goes first, so that no audio thread reads the
// mixer or the clips after them.
struct AudioOutput::Impl {
    SynthesizedClips clips{SampleRate};
    Mixer mixer{SampleRate};
    MixerSink sink{mixer, [this](std::string_view name) { return clips.Find(name); }};
    bool subsystem = false;
    SDL_AudioDeviceID device = 0;
    std::string error;

    // SDL gives the size in bytes, and a stereo frame is two 4-byte floats: a 4096-byte buffer
    // asks for 512 frames.
    static void Pull(void* userdata, Uint8* stream, int bytes)
    {
        static_cast<Mixer*>(userdata)->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }
};

AudioOutput::AudioOutput() : impl(std::make_unique<Impl>())
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        impl->error = std::string("the sound system did not start (") + SDL_GetError() + ")";
        return;
    }
    // Noted before the device is opened, so that the destructor quits the subsystem even when the
    // open below fails.
    impl->subsystem = true;
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DeviceFrames;
    want.callback = &Impl::Pull;
    want.userdata = &impl->mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes, and the mixer keeps one rate.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (impl->device == 0) {
        impl->error = std::string("no sound device could be opened (") + SDL_GetError() + ")";
        return;
    }
    if (SoundService::Sink())
        Debug::LogWarning("A second sound output was attached; the newer one is heard.");
    SoundService::SetSink(&impl->sink);
    // SDL opens a device paused; Pull runs only from here on.
    SDL_PauseAudioDevice(impl->device, 0);
}

AudioOutput::~AudioOutput()
{
    // A newer output may have put its own sink there since; that one must stay.
    if (SoundService::Sink() == &impl->sink)
        SoundService::SetSink(nullptr);
    if (impl->device)
        SDL_CloseAudioDevice(impl->device); // waits for the audio thread to leave the mixer
    if (impl->subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::IsOpen() const { return impl->device != 0; }
const std::string& AudioOutput::Error() const { return impl->error; }
Mixer& AudioOutput::GetMixer() { return impl->mixer; }

void AudioOutput::SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) { impl->mixer.SetListener(position, forward, up); }

std::unique_ptr<AudioOutput> AttachAudio()
{
    auto output = std::make_unique<AudioOutput>();
    if (!output->IsOpen())
        Debug::LogWarning("Playing without sound: " + output->Error() + ".");
    return output;
}

} // namespace Platform::Desktop
