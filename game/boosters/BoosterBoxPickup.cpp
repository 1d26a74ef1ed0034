/*
 * Draws one booster from a weighted list and hands it to the controller. Awake copies the weights
 * and their sum, and the pick uses those copies, so a later change to a booster's weight does not
 * affect a box already made.
 */
#include "game/boosters/BoosterBoxPickup.h"

#include "game/boosters/Booster.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/BoosterCubeBehavior.h"
#include "game/boosters/BoosterEvents.h"
#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

namespace Kestova {

void BoosterBoxPickup::Awake()
{
    Pickup::Awake();
    weightSnapshot.clear();
    weightSum = 0.0f;
    for (const auto& booster : possibleBoosters) {
        // A null entry still gets a weight of 0, which keeps weightSnapshot index for index with
        // possibleBoosters.
        const float weight = booster ? booster->DropWeight() : 0.0f;
        weightSnapshot.push_back(weight);
        weightSum += weight;
    }
    if (cube)
        cube->SetBoosters(possibleBoosters);
}

Booster* BoosterBoxPickup::PickFor(float r) const
{
    if (possibleBoosters.empty() || weightSum <= 0.0f)
        return nullptr;
    float running = 0.0f;
    for (std::size_t i = 0; i < possibleBoosters.size(); ++i) {
        // With weights 1 and 3 and r = 2, the running sum goes 1, then 4, so the second booster is
        // picked.
        running += weightSnapshot[i];
        if (running >= r)
            return possibleBoosters[i].get();
    }
    return possibleBoosters.back().get();
}

void BoosterBoxPickup::OnCollected(ICoursePlayer& player)
{
    auto* character = dynamic_cast<PlayerController*>(&player);
    if (!character || possibleBoosters.empty() || weightSum <= 0.0f)
        return;
    Booster* picked = PickFor(Platform::Random::Range(0.0f, weightSum));
    if (!picked)
        return;
    BoosterEvent e;
    e.kind = BoosterEventKind::Picked;
    e.booster = picked;
    e.position = character->transform().position();
    e.fromBox = true;
    // Raised before Activate so that listeners get Picked ahead of Activated or Refreshed.
    BoosterEvents::Raise(e);
    BoosterController::Activate(*picked, *character);
}

} // namespace Kestova
