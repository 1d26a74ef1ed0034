#pragma once
// The desktop sound output: the game's clips made at start, the mixer, and an SDL audio device
// that pulls frames from it on the audio thread. While it lives it is the sound service's sink,
// for whichever service the process has (the service is made by its start-up module, after the
// window, and may be made again). No SDL type appears here.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace Platform::Desktop {

class Mixer;

class AudioOutput {
public:
    static constexpr int SampleRate = 48000;  // Hz
    static constexpr int DeviceFrames = 512;  // frames per pull of the device, about 11 ms

    AudioOutput();
    ~AudioOutput(); // detaches from the sound service, then closes the device
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False on a machine without a sound device; the game then plays silent and Error says why.
    bool IsOpen() const;
    const std::string& Error() const;

    // Where the sounds placed in the world are heard from (the camera).
    void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up);
    Mixer& GetMixer();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Opens the default sound device and attaches the mixer to the sound service. Never null; keep
// the object for as long as the game should be heard.
std::unique_ptr<AudioOutput> AttachAudio();

} // namespace Platform::Desktop
