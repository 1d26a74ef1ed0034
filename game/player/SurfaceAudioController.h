#pragma once
// The rolling or sliding sound under the player: a loop chosen by the surface, placed at the
// player, its volume following the speed and fading out in the air or at rest. A change of
// surface swaps the clip at once and the new loop takes over the current volume. Without a
// surface database it does nothing.
#include <memory>

#include "game/world/SurfaceResolver.h"
#include "game/world/SurfaceType.h"
#include "platform/core/Behaviour.h"
#include "platform/services/SoundService.h"

namespace Kestova {

class IVehicleHost;
class SurfaceDatabase;

class SurfaceAudioController : public Platform::Behaviour {
public:
    std::shared_ptr<SurfaceDatabase> surfaceDatabase;
    float fullVolumeSpeed = 25.0f; // m/s giving full volume
    float minSpeed = 1.0f;         // m/s below which the loop fades out
    float fadeSpeed = 4.0f;        // volume per second on the ground
    float airFadeSpeed = 1.0f;     // volume per second in the air
    // Pitch from the speed share: minPitch at rest, maxPitch at fullVolumeSpeed (1 and 1: fixed).
    float minPitch = 1.0f;
    float maxPitch = 1.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // One frame's work; Update runs it with the player on this object and the frame time.
    void Tick(const IVehicleHost& character, float deltaTime);

    float Volume() const { return volume; }
    SurfaceType CurrentSurfaceType() const { return currentSurfaceType; }
    const Platform::SoundHandle& ActiveLoop() const { return activeLoop; }

private:
    void UpdateLoop(const IVehicleHost& character);

    IVehicleHost* character = nullptr; // the player on the same object
    SurfaceType currentSurfaceType = SurfaceType::Normal;
    Platform::SoundHandle activeLoop;
    bool hasLoop = false;
    float volume = 0.0f;
    SurfaceResolver resolver;
};

} // namespace Kestova
