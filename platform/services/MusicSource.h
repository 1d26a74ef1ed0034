#pragma once
// A music player of the sound service: one clip, a playing state and its own volume (0..1) with
// a linear fade. Sources are made and owned by the service (SoundService::CreateMusicSource);
// keep them as Ref<MusicSource>, which tests empty once the source or its service is gone.
//
// Fades run on unscaled time, stepped by the service each frame; a fade started during a step
// begins with the next one. A new fade, or SetVolume, replaces a running fade without its
// callback. A fade of zero seconds sets the volume and calls back at once.
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {

class SoundService;

class MusicSource final : public Object {
public:
    MusicSource(std::string name, SoundService& owner); // use SoundService::CreateMusicSource

    const std::string& Clip() const { return clip; }
    // Takes effect with the next Play; a playing source keeps playing (and reports) the new clip.
    void SetClip(std::string value) { clip = std::move(value); }

    bool IsPlaying() const { return playing; }
    // From the start of the clip, also when already playing. A source without a clip stays silent.
    void Play();
    void Stop();

    float Volume() const { return volume; }
    void SetVolume(float value);
    // What a listener would hear: Volume times the service's music volume.
    float OutputVolume() const;

    void FadeVolume(float target, float seconds, SimpleCallback onComplete = {});
    bool IsFading() const { return fading; }
    void KillFade();

protected:
    void DestroyNow() override;

private:
    friend class SoundService;
    void Step(float seconds, std::uint64_t step);
    void Detach(); // the service is going away

    SoundService* owner;
    std::string clip;
    bool playing = false;
    float volume = 1.0f;

    bool fading = false;
    float fadeFrom = 0.0f, fadeTo = 0.0f;
    double fadeDuration = 0.0, fadeElapsed = 0.0; // s; double so whole frames add up to the length
    std::uint64_t fadeStartStep = 0;
    SimpleCallback fadeComplete;
};

} // namespace Platform
