#pragma once
// The pages of the game scene, laid out in code on a 1080x1920 reference canvas: start screen
// with the upgrade shop, launch page (both aim inputs), game page (the steering stick and the
// run HUD), run result and level complete. Object names and paths are part of the content
// contract: the autoplayer and scripted sessions find the buttons by them ("UI/Start Screen/
// Safe Area/Tap To Start", "UI/Launch/Aim Drag Input", "UI/Game/Move Input", ...).
//
// Touch order: within a page the touch areas come first and the buttons after them, so a button
// is always hit before the full-screen area under it.
#include <memory>
#include <vector>

namespace Platform {
class RectTransform;
}

namespace Kestova {

class AimDragInput;
class RunHUD;
class TimingAimInput;
class TouchMoveInput;
class UIGame;
class UILaunch;
class UILevelComplete;
class UIRunResult;
class UIStartScreen;
class UpgradeSlot;
namespace Upgrades {
class BaseUpgrade;
}

// What the scene builder wires into the game controller.
struct GamePageSet {
    UIStartScreen* startScreen = nullptr;
    UILaunch* launch = nullptr;
    UIGame* game = nullptr;
    RunHUD* runHud = nullptr;
    UIRunResult* runResult = nullptr;
    UILevelComplete* levelComplete = nullptr;
    AimDragInput* aimDrag = nullptr;     // starts disabled; the controller enables the set-up's input
    TimingAimInput* timingAim = nullptr; // starts disabled
    TouchMoveInput* stick = nullptr;     // starts disabled; on during a run
    std::vector<UpgradeSlot*> slots;     // in the order of `shopUpgrades`
};

// Builds the five pages as children of `uiRoot` (the canvas object with the UIController), in
// the order above, before the controller's Init registers them. `shopUpgrades` are the current
// character's lines in the order of the upgrades file: one slot each, named by the line's
// title; a null entry is skipped.
GamePageSet BuildGamePages(Platform::RectTransform& uiRoot,
                           const std::vector<std::shared_ptr<Upgrades::BaseUpgrade>>& shopUpgrades);

} // namespace Kestova
