#pragma once
// A cube carrying several boosters: taking it activates one of them, picked by the weights the
// boosters had when the box was made.
#include <memory>
#include <vector>

#include "game/world/Pickup.h"

namespace Kestova {

class Booster;
class BoosterCubeBehavior;

class BoosterBoxPickup : public Pickup {
public:
    // Authored.
    std::vector<std::shared_ptr<Booster>> possibleBoosters;
    BoosterCubeBehavior* cube = nullptr; // inside the pickup's own hierarchy

    void Awake() override;
    // The booster a uniform value r in [0, weightSum] picks: the first whose running weight
    // reaches r (the last one when rounding leaves none); nullptr without boosters or weight.
    Booster* PickFor(float r) const;
    float WeightSum() const { return weightSum; }

protected:
    void OnCollected(ICoursePlayer& player) override;

private:
    std::vector<float> weightSnapshot;
    float weightSum = 0.0f;
};

} // namespace Kestova
