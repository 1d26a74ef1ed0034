#pragma once

namespace Kestova {

// Binds every reward type of the game to its view type. Called once before the first scene.
class GeneratedRewardsMap {
public:
    static void Register();
};

} // namespace Kestova
