#pragma once
// Decides at each run whether its booster pickup is there at all, and with which booster: at
// start and at every run reset it rolls its chance, then picks an entry by weight.
#include <memory>
#include <vector>

#include "game/core/IRunStateObject.h"
#include "platform/core/Behaviour.h"

namespace Kestova {

class Booster;
class BoosterPickup;

class BoosterSpawner : public Platform::Behaviour, public IRunStateObject {
public:
    struct Entry {
        std::shared_ptr<Kestova::Booster> booster;
        float weight = 1.0f;
        const std::shared_ptr<Kestova::Booster>& Booster() const { return booster; }
        float Weight() const { return weight; }
    };

    // Authored.
    float spawnChance = 0.2f; // share of runs in which the pickup is there
    std::vector<Entry> entries;
    BoosterPickup* pickup = nullptr; // inside the spawner's own hierarchy

    void Start() override;
    void ResetState() override;
    void Roll();
    // The entry a uniform value r in [0, total weight] picks; nullptr (with a warning) when every
    // weight is 0.
    std::shared_ptr<Kestova::Booster> PickFor(float r) const;
    std::shared_ptr<Kestova::Booster> PickByWeight() const;
    // The booster of the last roll; none when the pickup is away this run.
    const std::shared_ptr<Kestova::Booster>& Picked() const { return picked; }

private:
    float TotalWeight() const;
    std::shared_ptr<Kestova::Booster> picked;
};

} // namespace Kestova
