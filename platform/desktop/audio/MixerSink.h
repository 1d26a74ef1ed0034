#pragma once
// Plays what the sound service is asked through the mixer: one-shots and loops as sound voices,
// the playing music sources as looping music voices, the audio types' volumes as bus volumes.
// Game thread only. One-shots are heard unplaced (the service gives them no position); placed
// loops are heard from where they are and follow their moves.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop/audio/Mixer.h"
#include "platform/services/SoundService.h"

namespace Platform::Desktop {

class MixerSink final : public SoundSink {
public:
    // The service steps its fades once a frame; the voices follow over about a frame.
    static constexpr float MusicRamp = 0.04f; // s
    static constexpr float MusicStopFade = 0.05f; // s, of a source that stops or changes clip

    // Null for a name without a clip. The clips must outlive the mixer.
    using FindClip = std::function<const AudioClip*(std::string_view name)>;

    MixerSink(Mixer& mixer, FindClip find);

    void SoundPlayed(const SoundRecord& sound) override;
    void LoopStarted(std::uint64_t loop, const SoundRecord& sound) override;
    void LoopChanged(std::uint64_t loop, float volume, float pitch) override;
    void LoopStopped(std::uint64_t loop) override;
    void LoopMoved(std::uint64_t loop, Vector3 position) override;
    void MusicChanged(const std::vector<MusicVoice>& playing) override;
    void VolumeChanged(AudioType type, float volume) override;

private:
    struct Music {
        std::uint64_t source;
        std::string clip;
        VoiceId voice;
    };
    const AudioClip* Clip(const std::string& name);

    Mixer& mixer;
    FindClip find;
    std::unordered_map<std::uint64_t, VoiceId> loops;
    std::vector<Music> music;
    std::set<std::string, std::less<>> missing; // warned about once each
};

} // namespace Platform::Desktop
