/*
 * Turns sound service events into mixer calls and remembers the voices that need later ones.
 * One-shots are started and forgotten, while loops and music keep their voice ids under the
 * service's own loop and source numbers, so later moves, volume changes and stops find the right
 * voice. Names pass through Clip first; one without a clip starts no voice and leaves no entry, so
 * later calls for that loop do nothing.
 */
#include "platform/desktop/audio/MixerSink.h"

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"

namespace Platform::Desktop {

MixerSink::MixerSink(Mixer& mixer, FindClip find) : mixer(mixer), find(std::move(find)) {}

const AudioClip* MixerSink::Clip(const std::string& name)
{
    const AudioClip* clip = find ? find(name) : nullptr;
    // The insert succeeds only the first time a name fails, so a missing sound asked for again and
    // again logs one line.
    if (!clip && missing.insert(name).second)
        Debug::LogWarning("No sound is made for the clip '" + name + "'; it plays silent.");
    return clip;
}

void MixerSink::SoundPlayed(const SoundRecord& sound)
{
    if (const AudioClip* clip = Clip(sound.clip))
        mixer.Play({.clip = clip, .volume = sound.volume, .pitch = sound.pitch});
}

void MixerSink::LoopStarted(std::uint64_t loop, const SoundRecord& sound)
{
    LoopStopped(loop); // a sink attached again hears the loops it knows once more
    if (const AudioClip* clip = Clip(sound.clip))
        loops[loop] = mixer.Play({.clip = clip, .volume = sound.volume, .pitch = sound.pitch, .loop = true, .positional = sound.placed,
                                  .position = sound.position});
}

void MixerSink::LoopMoved(std::uint64_t loop, Vector3 position)
{
    if (auto it = loops.find(loop); it != loops.end())
        mixer.SetPosition(it->second, position);
}

void MixerSink::LoopChanged(std::uint64_t loop, float volume, float pitch)
{
    auto it = loops.find(loop);
    if (it == loops.end())
        return;
    mixer.SetVolume(it->second, volume);
    mixer.SetPitch(it->second, pitch);
}

void MixerSink::LoopStopped(std::uint64_t loop)
{
    auto it = loops.find(loop);
    if (it == loops.end())
        return;
    mixer.Stop(it->second);
    loops.erase(it);
}

void MixerSink::MusicChanged(const std::vector<MusicVoice>& playing)
{
    // Sources that stopped, or play another clip now, leave.
    std::erase_if(music, [&](const Music& m) {
        const bool same = std::any_of(playing.begin(), playing.end(), [&](const MusicVoice& p) { return p.source == m.source && p.clip == m.clip; });
        if (!same)
            mixer.Stop(m.voice, MusicStopFade);
        return !same;
    });
    for (const MusicVoice& p : playing) {
        // Matching by source alone is enough because the erase above has already dropped entries
        // whose clip changed. Run before it, this would ramp the old clip's voice and not start
        // the new one.
        auto it = std::find_if(music.begin(), music.end(), [&](const Music& m) { return m.source == p.source; });
        if (it != music.end()) {
            mixer.SetVolume(it->voice, p.volume, MusicRamp);
            continue;
        }
        if (const AudioClip* clip = Clip(p.clip))
            music.push_back({p.source, p.clip, mixer.Play({.clip = clip, .volume = p.volume, .loop = true, .bus = AudioBus::Music})});
    }
}

void MixerSink::VolumeChanged(AudioType type, float volume)
{
    // Types other than Music share the Sound bus.
    mixer.SetBusVolume(type == AudioType::Music ? AudioBus::Music : AudioBus::Sound, volume);
}

} // namespace Platform::Desktop
