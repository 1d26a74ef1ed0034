#pragma once
// A solid obstacle (a wall of planks, a stone block): an ordinary collision below its break speed,
// above it the player breaks through, losing a share of its speed. Whole again at the next run
// reset.
#include <string>
#include <vector>

#include "game/core/IRunStateObject.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Collider;
class Renderer;
} // namespace Platform

namespace Kestova {

class ICoursePlayer;

class SolidBreakableBehavior : public Platform::Behaviour, public IRunStateObject {
public:
    // Authored settings.
    float minBreakSpeed = 20.0f; // m/s of impact at or above which it breaks
    float speedLoss = 0.75f;     // share of the speed lost breaking through
    std::string particleName;
    std::string soundName;
    float particleScalePerMeter = 0.5f;

    bool IsBroken() const { return broken; }
    // Called by the player when its body hits this obstacle; true when it broke, in this call or
    // earlier in the same step (the collision is then otherwise ignored).
    bool TryBreak(ICoursePlayer& player);

    void Awake() override;
    void ResetState() override;

private:
    std::vector<Platform::Renderer*> renderers;
    std::vector<Platform::Collider*> colliders;
    bool broken = false;
};

} // namespace Kestova
