/*
 * Gathers the game scene's name and three layer numbers, which follow Platform::Layers by being
 * defined from it.
 */
#pragma once
#include "platform/core/Layers.h"

namespace Kestova {

struct GameConsts {
    static constexpr const char* SCENE_GAME = "Game";
    static constexpr int PlayerLayer = Platform::Layers::Player;
    static constexpr int PickupLayer = Platform::Layers::Pickups;
    static constexpr int ObstacleLayer = Platform::Layers::Obstacles;
};

} // namespace Kestova
