/*
 * Gathers the game scene's name and its layer numbers as compile-time constants.
 */
#pragma once

namespace Kestova {

struct GameConsts {
    static constexpr const char* SCENE_GAME = "Game";
    static constexpr int PlayerLayer = 10;
    static constexpr int PickupLayer = 11;
    static constexpr int ObstacleLayer = 12;
};

} // namespace Kestova
