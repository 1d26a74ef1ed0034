#pragma once
// The player's settings as they are now, kept in the default save file: the sound volumes
// (AudioSave), haptics on/off and strength (HapticSave) and the comfort options (ComfortSave).
//
// One PlayerSettings component lives in the game scene. When it wakes it applies the saved values
// to the sound and haptics services and the frame-rate cap; from then on every change made
// through the services (a settings toggle, or anything else) is written back to the save, so the
// settings survive a restart of the process. Comfort options are read by game code through the
// static Comfort(), which gives the defaults when there is no component.
#include "persistence/ComfortSave.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Platform {
enum class AudioType;
}

namespace Kestova {

class PlayerSettings : public Platform::Behaviour {
public:
    static constexpr int FrameRateCaps[] = {30, 60, 120, -1}; // -1: the device's own rate

    ~PlayerSettings() override;
    void Awake() override;
    void OnDestroy() override;

    static PlayerSettings* Instance();

    static const ComfortSave& Comfort();
    // Saves and applies at once (the frame-rate cap here; the rest where it is read), then
    // raises ComfortChanged. A cap that is not one of FrameRateCaps is replaced by 60.
    static void SetComfort(const ComfortSave& comfort);
    static Platform::Event<>& ComfortChanged();

    // What a camera shake is multiplied by: 0 when shake is off, 0.5 under reduced motion, else 1.
    static float CameraShakeScale();

    // 0..1, the scale of custom vibrations; 1 without a component.
    static float HapticStrength();
    static void SetHapticStrength(float strength);
    // intensity scaled by the strength, for callers of custom vibrations.
    static float ScaledHapticIntensity(float intensity) { return intensity * HapticStrength(); }

private:
    void Apply();
    void OnVolumeChanged(Platform::AudioType type, float volume);
    void OnHapticsChanged(bool enabled);
};

} // namespace Kestova
