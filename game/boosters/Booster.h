#pragma once
// A booster as authored (content/data/Boosters.json): what it is called, how it looks on the
// cubes and the HUD, how often a box gives it, and its effect on the player. The controller is
// the one that activates, times and ends boosters; the assets only apply and take back their
// effect.
#include <memory>
#include <string>

#include "game/boosters/BoosterType.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Material;
}

namespace Kestova {

class PlayerController;

class Booster {
public:
    virtual ~Booster() = default;

    // Authored.
    std::string id;                                   // lookup, and the player's activation flash
    Platform::Sprite icon;                            // on the cubes and the HUD
    std::shared_ptr<Platform::Material> frameMaterial; // the cube's colour frame ("_Color")
    float dropWeight = 1.0f;                          // weight in booster boxes
    std::string activationSound;                      // empty for none

    const std::string& Id() const { return id; }
    const Platform::Sprite& Icon() const { return icon; }
    const std::shared_ptr<Platform::Material>& FrameMaterial() const { return frameMaterial; }
    float DropWeight() const { return dropWeight; }
    const std::string& ActivationSound() const { return activationSound; }

    virtual BoosterType Type() const = 0;
    virtual void OnActivated(PlayerController& character) = 0;
    virtual void OnDeactivated(PlayerController& /*character*/) {}
    // A run is being prepared (or the boosters are cancelled): anything still under way from the
    // last one stops without effect.
    virtual void OnRunCleared() {}
    virtual void Unload() {}
};

} // namespace Kestova
