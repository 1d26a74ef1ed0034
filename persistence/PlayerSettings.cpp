/*
 * Copies the saved audio, haptic and comfort records into the running services and writes later
 * changes back to the save. Apply pushes the records out once on waking; after that the two
 * service handlers carry changes the other way and mark the save as needing a write. Comfort
 * options and haptic strength sit in file-scope copies that the static functions read and replace,
 * so those work without a component. The records come from SaveController, which must be live
 * before Awake or the defaults stay in use.
 */
#include "persistence/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "persistence/AudioSave.h"
#include "persistence/HapticSave.h"
#include "persistence/SaveController.h"
#include "platform/core/Application.h"
#include "platform/services/HapticService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

namespace {

PlayerSettings* instance = nullptr;
ComfortSave current;
float hapticStrength = 1.0f;
bool applying = false; // the services' notifications of our own apply are not changes to save

Platform::Event<>& ChangedEvent()
{
    static Platform::Event<> event;
    return event;
}

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

int ValidCap(int cap)
{
    for (int c : PlayerSettings::FrameRateCaps)
        if (c == cap)
            return cap;
    return 60;
}

} // namespace

PlayerSettings::~PlayerSettings()
{
    if (instance == this)
        instance = nullptr;
}

PlayerSettings* PlayerSettings::Instance() { return instance; }

void PlayerSettings::Awake()
{
    instance = this;
    // Runs before the subscriptions below, so this component's handlers do not hear the values
    // being loaded.
    Apply();
    if (auto* sound = Platform::SoundService::Instance())
        sound->volumeChanged.Add(this, &PlayerSettings::OnVolumeChanged);
    if (auto* haptics = Platform::HapticService::Instance())
        haptics->stateChanged.Add(this, &PlayerSettings::OnHapticsChanged);
}

void PlayerSettings::OnDestroy()
{
    if (auto* sound = Platform::SoundService::Instance())
        sound->volumeChanged.Remove(this, &PlayerSettings::OnVolumeChanged);
    if (auto* haptics = Platform::HapticService::Instance())
        haptics->stateChanged.Remove(this, &PlayerSettings::OnHapticsChanged);
    // Another component may have taken over by now; only the current one may put the shared values
    // back to their defaults.
    if (instance == this) {
        instance = nullptr;
        current = ComfortSave{};
        hapticStrength = 1.0f;
    }
}

void PlayerSettings::Apply()
{
    applying = true;
    if (const AudioSave* audio = SaveController::GetSaveObject<AudioSave>()) {
        Platform::SoundService::SetVolume(Platform::AudioType::Music, Unit(audio->musicVolume));
        Platform::SoundService::SetVolume(Platform::AudioType::Sound, Unit(audio->soundVolume));
    }
    if (const HapticSave* haptic = SaveController::GetSaveObject<HapticSave>()) {
        Platform::HapticService::SetEnabled(haptic->isEnabled);
        hapticStrength = Unit(haptic->strength);
    }
    if (const ComfortSave* comfort = SaveController::GetSaveObject<ComfortSave>(ComfortSave::Key)) {
        current = *comfort;
        // Only the copy is corrected: a stored cap of 45 runs as 60, while the record keeps 45
        // until SetComfort overwrites it.
        current.frameRateCap = ValidCap(current.frameRateCap);
        Platform::Application::SetTargetFrameRate(current.frameRateCap);
    }
    applying = false;
    ChangedEvent().Invoke();
}

// A type other than Music lands in soundVolume. The volume is stored as received; Unit bounds it
// when Apply next reads it.
void PlayerSettings::OnVolumeChanged(Platform::AudioType type, float volume)
{
    if (applying)
        return;
    if (AudioSave* audio = SaveController::GetSaveObject<AudioSave>()) {
        (type == Platform::AudioType::Music ? audio->musicVolume : audio->soundVolume) = volume;
        SaveController::MarkAsSaveIsRequired();
    }
}

void PlayerSettings::OnHapticsChanged(bool enabled)
{
    if (applying)
        return;
    if (HapticSave* haptic = SaveController::GetSaveObject<HapticSave>()) {
        haptic->isEnabled = enabled;
        SaveController::MarkAsSaveIsRequired();
    }
}

const ComfortSave& PlayerSettings::Comfort() { return current; }

Platform::Event<>& PlayerSettings::ComfortChanged() { return ChangedEvent(); }

void PlayerSettings::SetComfort(const ComfortSave& comfort)
{
    current = comfort;
    current.frameRateCap = ValidCap(current.frameRateCap);
    Platform::Application::SetTargetFrameRate(current.frameRateCap);
    if (ComfortSave* stored = SaveController::GetSaveObject<ComfortSave>(ComfortSave::Key)) {
        *stored = current;
        SaveController::MarkAsSaveIsRequired();
    }
    // Raised last, so listeners that call Comfort() already see the new options.
    ChangedEvent().Invoke();
}

float PlayerSettings::CameraShakeScale()
{
    if (!current.cameraShake)
        return 0.0f;
    return current.reducedMotion ? 0.5f : 1.0f;
}

float PlayerSettings::HapticStrength() { return hapticStrength; }

void PlayerSettings::SetHapticStrength(float strength)
{
    hapticStrength = Unit(strength);
    if (HapticSave* haptic = SaveController::GetSaveObject<HapticSave>()) {
        haptic->strength = hapticStrength;
        SaveController::MarkAsSaveIsRequired();
    }
    // Strength shares the comfort event, so listeners of ComfortChanged also run for haptic
    // changes.
    ChangedEvent().Invoke();
}

} // namespace Kestova
