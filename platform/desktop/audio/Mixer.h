#pragma once
// The software mixer of the desktop front end: voices playing AudioClips (volume, pitch by
// resampling, loops, a position heard from a listener), a volume per bus (music, sound) and a
// master volume, mixed into interleaved stereo frames.
//
// Two threads: the game thread calls the commands (Play, SetVolume, Stop, ...), the audio thread
// calls Render. Commands queue under a mutex that Render only tries to take, so the audio thread
// never waits for the game; a command the audio thread did not take yet waits for the next block.
// Everything a voice reads belongs to the audio thread, and Render allocates nothing.
//
// Clips must outlive the mixer. Gain changes are ramped so that nothing clicks: a volume change
// over its ramp, bus, master and position changes over one block of BlockFrames.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/desktop/audio/AudioClip.h"

namespace Platform::Desktop {

enum class AudioBus { Sound, Music };

using VoiceId = std::uint32_t; // 0: no voice

// Distance attenuation, "inverse distance, clamped": full volume up to `reference`, then
// reference / (reference + rolloff * (d - reference)), held at its value from `maximum` on.
struct Attenuation {
    float reference = 2.0f; // m
    float maximum = 60.0f;  // m
    float rolloff = 1.0f;
};

struct VoiceStart {
    const AudioClip* clip = nullptr;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // 2 plays twice as fast and an octave up; clamped to MinPitch..MaxPitch
    bool loop = false;
    AudioBus bus = AudioBus::Sound;
    bool positional = false; // else heard in the middle at full volume
    glm::vec3 position{0.0f};
    float fadeInSeconds = 0.0f;
};

class Mixer {
public:
    static constexpr int MaxVoices = 48;
    static constexpr int BlockFrames = 256;
    static constexpr float MinPitch = 1.0f / 16.0f, MaxPitch = 16.0f;
    static constexpr float DefaultRamp = 0.02f; // s, of SetVolume
    static constexpr float StopFade = 0.01f;    // s, of Stop
    static constexpr float PanWidth = 0.8f;     // a sound to the side still reaches the far ear
    static constexpr std::size_t MaxPendingCommands = 16384;

    explicit Mixer(int sampleRate = 48000);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return rate; }

    // ---- Game thread ----
    // Returns the voice's id, or 0 for a clip that is missing or empty. When every voice is busy
    // the one-shot that has played longest makes way; with only loops and music, nothing plays.
    VoiceId Play(const VoiceStart& start);
    void SetVolume(VoiceId voice, float volume, float rampSeconds = DefaultRamp);
    void SetPitch(VoiceId voice, float pitch);
    // Places the voice (an unplaced one becomes positional).
    void SetPosition(VoiceId voice, glm::vec3 position);
    // Fades out, then frees the voice; 0 s cuts at once.
    void Stop(VoiceId voice, float fadeSeconds = StopFade);
    void StopAll(float fadeSeconds = StopFade);
    void SetBusVolume(AudioBus bus, float volume); // 0..1
    void SetMasterVolume(float volume);            // 0..1
    // `forward` and `up` need not be unit length; Y up, Z forward, X right.
    void SetListener(glm::vec3 position, glm::vec3 forward = {0, 0, 1}, glm::vec3 up = {0, 1, 0});
    void SetAttenuation(const Attenuation& model);

    // As of the end of the last Render.
    int ActiveVoices() const { return active.load(std::memory_order_acquire); }
    std::uint64_t RenderedFrames() const { return rendered.load(std::memory_order_acquire); }
    // Commands refused because the audio thread stopped taking them.
    std::uint64_t DroppedCommands() const;

    // ---- Audio thread ----
    // Overwrites `frames` interleaved stereo frames, clamped to -1..1.
    void Render(float* out, int frames);
    void Render(std::int16_t* out, int frames);

    static float Attenuate(const Attenuation& model, float distance);

private:
    enum class Op : std::uint8_t { Play, Volume, Pitch, Position, Stop, StopAll, Bus, Master, Listener, Model };
    struct Command {
        Op op = Op::Play;
        VoiceId voice = 0;
        VoiceStart start;
        float a = 0.0f, b = 0.0f;
        glm::vec3 v1{0.0f}, v2{0.0f}, v3{0.0f};
        Attenuation model;
    };
    struct Voice {
        VoiceId id = 0; // 0: free
        const AudioClip* clip = nullptr;
        double position = 0.0; // clip frames
        double rateRatio = 1.0; // clip frames per output frame at pitch 1
        float pitch = 1.0f;
        bool loop = false;
        AudioBus bus = AudioBus::Sound;
        bool positional = false;
        glm::vec3 where{0.0f};
        float volume = 0.0f, volumeTarget = 0.0f, volumeStep = 0.0f; // step per output frame
        bool stopping = false;
        bool fresh = true; // no previous block to ramp the spatial gain from
        float gainLeft = 0.0f, gainRight = 0.0f;
        std::uint64_t started = 0;
    };

    void Push(const Command& command);
    void Apply(const Command& command);
    Voice* Find(VoiceId id);
    void Start(const Command& command);
    void RampVolume(Voice& voice, float target, float seconds);
    void Targets(const Voice& voice, float& left, float& right) const;
    void MixBlock(float* out, int frames);

    const int rate;

    // Game thread.
    VoiceId lastId = 0;

    // Shared.
    mutable std::mutex queueMutex;
    std::vector<Command> pending;
    std::uint64_t dropped = 0;
    std::atomic<int> active{0};
    std::atomic<std::uint64_t> rendered{0};

    // Audio thread.
    std::vector<Command> taken;
    std::array<Voice, MaxVoices> voices{};
    float busVolume[2] = {1.0f, 1.0f}; // by AudioBus
    float master = 1.0f;
    glm::vec3 listener{0.0f}, listenerRight{1, 0, 0};
    Attenuation attenuation;
    std::uint64_t startCount = 0;
    std::vector<float> scratch; // the 16-bit render's float frames
};

} // namespace Platform::Desktop
