/*
 * Shows a booster on its cube and, when a player character takes the pickup, raises the Picked
 * event and then activates the booster on that character.
 */
#include "game/boosters/BoosterPickup.h"

#include <utility>

#include "game/boosters/Booster.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/BoosterCubeBehavior.h"
#include "game/boosters/BoosterEvents.h"
#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"

namespace Kestova {

void BoosterPickup::Awake()
{
    Pickup::Awake();
    if (booster && cube)
        cube->SetBoosters({booster});
}

// The booster is stored even without a cube, so collecting works when there is nothing to show it
// on.
void BoosterPickup::SetBooster(std::shared_ptr<Booster> value)
{
    booster = std::move(value);
    if (!cube || !booster)
        return;
    cube->SetBoosters({booster});
    cube->SetFrameMaterial(booster->FrameMaterial());
}

void BoosterPickup::OnCollected(ICoursePlayer& player)
{
    // Another kind of course player, or a pickup without a booster, raises no event and activates
    // nothing.
    auto* character = dynamic_cast<PlayerController*>(&player);
    if (!booster || !character)
        return;
    BoosterEvent e;
    e.kind = BoosterEventKind::Picked;
    e.booster = booster.get();
    e.position = character->transform().position();
    BoosterEvents::Raise(e);
    BoosterController::Activate(*booster, *character);
}

} // namespace Kestova
