/*
 * Holds the play state and volume of one music source and logs its plays and stops in the owning
 * service's music record. FadeVolume only stores the course of a fade; Step moves the volume along
 * it and runs the callback at the end. Detach and DestroyNow both cut the link to the service,
 * after which the output volume is 0.
 */
#include "platform/services/MusicSource.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/Log.h"
#include "platform/services/SoundService.h"

namespace Platform {

MusicSource::MusicSource(std::string name, SoundService& service) : Object(std::move(name)), owner(&service) {}

void MusicSource::Play()
{
    if (IsDestroyed())
        return;
    // No check for already playing: a repeated Play is a restart and gets its own record, while
    // Stop logs only when something was playing.
    playing = true;
    if (owner)
        owner->music.Add({GetName(), clip, MusicAction::Play});
}

void MusicSource::Stop()
{
    if (!playing)
        return;
    playing = false;
    if (owner)
        owner->music.Add({GetName(), clip, MusicAction::Stop});
}

void MusicSource::SetVolume(float value)
{
    if (!std::isfinite(value)) {
        Debug::LogWarning("MusicSource '" + GetName() + "': the volume must be a finite number; left unchanged.");
        return;
    }
    KillFade();
    volume = std::clamp(value, 0.0f, 1.0f);
}

float MusicSource::OutputVolume() const
{
    return owner ? volume * owner->volumes[static_cast<int>(AudioType::Music)] : 0.0f;
}

void MusicSource::FadeVolume(float target, float seconds, SimpleCallback onComplete)
{
    if (!std::isfinite(target) || std::isnan(seconds)) {
        Debug::LogWarning("MusicSource '" + GetName() + "': a fade needs a finite target volume and duration; not started.");
        return;
    }
    // Comes after validation, so a refused request leaves the running fade alone.
    KillFade();
    target = std::clamp(target, 0.0f, 1.0f);
    // Zero and negative durations finish here, and so does a source without an owner, since no
    // service would step its fade.
    if (!(seconds > 0.0f) || !owner) {
        volume = target;
        if (onComplete)
            onComplete();
        return;
    }
    fading = true;
    fadeFrom = volume;
    fadeTo = target;
    fadeDuration = seconds;
    fadeElapsed = 0.0;
    // A fade started while the service is at step 7 is skipped by Step number 7 and first advances
    // with 8.
    fadeStartStep = owner->step;
    fadeComplete = std::move(onComplete);
}

void MusicSource::KillFade()
{
    fading = false;
    fadeComplete = nullptr;
}

void MusicSource::Step(float seconds, std::uint64_t stepNumber)
{
    if (!fading || fadeStartStep >= stepNumber)
        return;
    fadeElapsed += seconds;
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // Before the end the volume is linear: fading 1 to 0 over 2 s gives 0.75 after 0.5 s.
    if (fadeElapsed < fadeDuration - 1e-6) {
        volume = fadeFrom + (fadeTo - fadeFrom) * static_cast<float>(fadeElapsed / fadeDuration);
        return;
    }
    // Assigned exactly, so the end value carries no interpolation error.
    volume = fadeTo;
    fading = false;
    // Taken out first: the callback may well start the next fade on this source.
    SimpleCallback done = std::move(fadeComplete);
    // A moved-from callback need not be empty, so it is cleared explicitly.
    fadeComplete = nullptr;
    if (!done)
        return;
    try {
        done();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in the fade callback of music source '" + GetName() + "': " + e.what());
    } catch (...) {
        Debug::LogError("Exception in the fade callback of music source '" + GetName() + "'");
    }
}

// Unlike DestroyNow, this doesn't call Forget, because the service itself is doing the teardown.
void MusicSource::Detach()
{
    KillFade();
    playing = false;
    owner = nullptr;
    MarkDestroyed();
}

void MusicSource::DestroyNow()
{
    if (IsDestroyed())
        return;
    KillFade();
    playing = false;
    // Kept in a local because the member is cleared before Forget, so the source is already
    // detached and marked when the service drops it.
    SoundService* service = owner;
    owner = nullptr;
    MarkDestroyed();
    if (service)
        service->Forget(*this); // may release the last owner; nothing of this runs after it
}

} // namespace Platform
