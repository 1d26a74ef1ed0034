#pragma once
// Knockbacks lose their effect and crash rules that honour it let the player through; the shield
// shows while it lasts.
#include "game/boosters/TimedBooster.h"

namespace Kestova {

class IronSkinBooster : public TimedBooster {
public:
    void OnActivated(PlayerController& character) override;
    void OnDeactivated(PlayerController& character) override;
};

} // namespace Kestova
