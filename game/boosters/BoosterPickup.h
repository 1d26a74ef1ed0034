#pragma once
// A cube carrying one known booster (set by its spawner, or authored); taking it activates that
// booster. Trigger, collected state, sound, particle and run reset are the pickup base's.
#include <memory>

#include "game/world/Pickup.h"

namespace Kestova {

class Booster;
class BoosterCubeBehavior;

class BoosterPickup : public Pickup {
public:
    // Authored.
    std::shared_ptr<Booster> booster;
    BoosterCubeBehavior* cube = nullptr; // inside the pickup's own hierarchy

    void Awake() override;
    void SetBooster(std::shared_ptr<Booster> value);
    const std::shared_ptr<Booster>& CurrentBooster() const { return booster; }
    // Available again at once, without the collect animation (a spawner's roll).
    void MakeAvailable() { SetCollectedState(false, false); }

protected:
    void OnCollected(ICoursePlayer& player) override;
};

} // namespace Kestova
