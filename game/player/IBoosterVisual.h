#pragma once
// What the player shows of its boosters (the iron-skin shield, the turbo's flames and its looping
// sound). The player sits below the boosters in the library table, so it finds the component on
// its own object through this interface and forwards to it.
#include <string>

namespace Kestova {

class IBoosterVisual {
public:
    virtual ~IBoosterVisual() = default;
    virtual void SetShieldActive(bool isActive) = 0;
    virtual void SetBoostFireActive(bool isActive) = 0;
    // An empty clip only stops the current loop.
    virtual void PlayBoostLoop(const std::string& clip) = 0;
    virtual void StopBoostLoop() = 0;
    virtual void HideAll() = 0;
};

} // namespace Kestova
