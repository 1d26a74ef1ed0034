#pragma once
// A surface-coloured dust cloud and surface-specific debris (snow or sand spray) under the player
// while it rolls on the ground, whatever the vehicle. The emission follows the speed; leaving the
// ground, resting or finishing turns everything off in the same frame. The effects are made once
// under the player, so the per-frame update only writes rates and a colour.
#include <memory>
#include <vector>

#include "game/world/SurfaceResolver.h"
#include "game/world/SurfaceType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class ParticleSystem;
}

namespace Kestova {

class IVehicleHost;
class SurfaceDatabase;

struct SurfaceDust {
    SurfaceType surfaceType = SurfaceType::Normal;
    Platform::Color color{1.0f, 1.0f, 1.0f, 1.0f}; // the dust's start colour on this surface
    float amount = 1.0f;                           // share of the dust's full rate
    Platform::Prefab debrisPrefab;                 // optional debris effect
    // Run time.
    Platform::ParticleSystem* debris = nullptr;
    float debrisMaxRate = 0.0f;
};

class GroundDustBehavior : public Platform::Behaviour {
public:
    std::shared_ptr<SurfaceDatabase> surfaceDatabase; // none: every surface reads Normal
    Platform::Prefab dustPrefab;                      // none: the component does nothing
    std::vector<SurfaceDust> surfaces;
    float size = 1.0f;            // scales the start size and emitter shape of every effect
    float fullDustSpeed = 45.0f;  // m/s giving full emission
    float minSpeed = 1.0f;        // m/s below which there is no dust

    void Awake() override;
    void LateUpdate() override;

    // The frame's work; LateUpdate runs it with the player on this object.
    void Tick(const IVehicleHost& character);

    Platform::ParticleSystem* Dust() const { return dust; }
    float MaxRate() const { return maxRate; }
    // The entry in use this frame, or none.
    const SurfaceDust* CurrentEntry() const { return current; }

private:
    Platform::ParticleSystem* MakeEffect(const Platform::Prefab& prefab, float& rate);

    IVehicleHost* character = nullptr; // the player on the same object
    Platform::ParticleSystem* dust = nullptr;
    float maxRate = 0.0f;
    const SurfaceDust* current = nullptr;
    SurfaceResolver resolver;
};

} // namespace Kestova
