/*
 * Runs the same roll at start and at reset: a chance test, then a weighted walk over the entries.
 * The result is kept in picked, and the pickup is either switched on with that booster or switched
 * off.
 */
#include "game/boosters/BoosterSpawner.h"

#include "game/boosters/Booster.h"
#include "game/boosters/BoosterPickup.h"
#include "game/core/RunStateController.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace Kestova {

void BoosterSpawner::Start() { Roll(); }

void BoosterSpawner::ResetState() { Roll(); }

float BoosterSpawner::TotalWeight() const
{
    float total = 0.0f;
    for (const Entry& entry : entries)
        total += entry.weight;
    return total;
}

// Returns the first entry whose running sum reaches r: weights 1 and 3 total 4, so r = 0.5 gives
// the first and r = 2 the second.
std::shared_ptr<Booster> BoosterSpawner::PickFor(float r) const
{
    if (entries.empty() || TotalWeight() <= 0.0f) {
        Platform::Debug::LogWarning("[Booster Spawner]: All entry weights are 0, nothing to spawn. (" + gameObject().GetName() + ")");
        return nullptr;
    }
    float running = 0.0f;
    for (const Entry& entry : entries) {
        running += entry.weight;
        if (running >= r)
            return entry.booster;
    }
    // Reached when r lies beyond the summed weights; the last entry is used.
    return entries.back().booster;
}

std::shared_ptr<Booster> BoosterSpawner::PickByWeight() const
{
    const float total = TotalWeight();
    // A total of 0 or less is passed on as 0, so PickFor gives the warning and the null result.
    return PickFor(total > 0.0f ? Platform::Random::Range(0.0f, total) : 0.0f);
}

void BoosterSpawner::Roll()
{
    // Marked first, so the next reset rolls again whatever this roll gives.
    RunStateController::MarkDirty(this);
    picked = nullptr;
    // Random::Value() includes 1: a chance of 1 always spawns.
    const float roll = Platform::Random::Value();
    // The strict comparison keeps a chance of 0 from spawning even on a roll of 0.
    if (spawnChance >= 1.0f || roll < spawnChance)
        picked = PickByWeight();
    if (!pickup)
        return;
    pickup->gameObject().SetActive(picked != nullptr);
    if (picked) {
        pickup->SetBooster(picked);
        pickup->MakeAvailable();
    }
}

} // namespace Kestova
