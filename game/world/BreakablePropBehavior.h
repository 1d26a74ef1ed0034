#pragma once
// A soft breakable (a crate, a fence): it bursts when the player passes within its reach,
// slowing the player a little, and is whole again at the next run reset. It has no trigger of its
// own: BreakablePropController tests the props near the player each physics step.
#include <optional>
#include <string>
#include <vector>

#include "game/core/IChunkActivatable.h"
#include "game/core/IRunStateObject.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Renderer;
}

namespace Kestova {

class ICoursePlayer;

class BreakablePropBehavior : public Platform::Behaviour, public IChunkActivatable, public IRunStateObject {
public:
    static constexpr const char* DefaultParticle = "Debris";

    // Authored settings.
    float radius = 0.7f;              // m before scaling
    float maxTouchHeight = 1.5f;      // multiples of the world radius above the base
    float knockbackMultiplier = 0.97f;
    std::string particleName;
    float particleScalePerMeter = 0.4f;
    std::string soundName;

    bool IsBurst() const { return isBurst; }
    float WorldRadius() const;
    bool IsTouching(Platform::Vector3 position, float characterRadius) const;
    void Burst(ICoursePlayer& player);
    bool IsRegistered() const { return registeredCell.has_value(); }

    void Awake() override;
    void OnDestroy() override;
    void OnChunkActivated() override;
    void OnChunkDeactivated() override;
    void ResetState() override;

private:
    friend class BreakablePropController;
    Platform::Vector3 CellPosition() const;

    std::vector<Platform::Renderer*> renderers;
    bool isBurst = false;
    std::optional<int> registeredCell; // the cell it is listed in
};

} // namespace Kestova
