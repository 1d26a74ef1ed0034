#pragma once
// The process-wide booster controller, made by the "Boosters" module: it activates boosters on
// the player, times the timed ones, refreshes one taken again while it is on, ends them and
// tells the HUD. The static operations reach the live instance and do nothing (neutral result)
// without one.
//
// Active boosters are kept in the order they were switched on, so ending them all ends them in
// the same order in every session with the same seed.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"

namespace Kestova {

class Booster;
class BoosterDatabase;
class PlayerController;

class BoosterController {
public:
    // A second controller while one is live only warns; the first stays the instance.
    explicit BoosterController(std::shared_ptr<BoosterDatabase> database);
    ~BoosterController();
    BoosterController(const BoosterController&) = delete;
    BoosterController& operator=(const BoosterController&) = delete;

    static BoosterController* Instance();

    // The one entry point of pickups and boxes.
    static void Activate(Booster& booster, PlayerController& character);
    static bool IsActive(const Booster& booster);
    static Booster* GetBoosterById(const std::string& id);
    // Ends every active timed booster with its normal deactivation (the run preparation).
    static void DeactivateAll();
    // Stops every timer without deactivation effects (the game scene's controller is going).
    static void CancelAll();
    static int ActiveCount();
    // Seconds left on an active booster's timer; 0 when it is not active.
    static float RemainingTime(const Booster& booster);
    static const BoosterDatabase* Database();

    // Cancels everything, unloads every booster of the database and gives up the instance.
    void Unload();

    // (booster, duration): on activation, on a refresh too, and with 0 for an instant booster.
    static Platform::Event<Booster&, float>& OnBoosterActivated();
    static Platform::Event<Booster&>& OnBoosterDeactivated();

private:
    struct ActiveBooster {
        Booster* booster = nullptr;
        Platform::TweenCase timer;
        float endTime = 0.0f; // s of game time
    };

    void ActivateTimed(Booster& booster, PlayerController& character);
    void ActivateInstant(Booster& booster, PlayerController& character);
    void Deactivate(Booster& booster, Platform::Ref<PlayerController> character, bool cleared);
    void ClearRun();
    ActiveBooster* Find(const Booster& booster);

    std::shared_ptr<BoosterDatabase> database;
    std::vector<ActiveBooster> activeTimers; // in activation order; reserved, so timing allocates nothing
    // The player the timed boosters were last activated on; it may be gone by the time they end.
    Platform::Ref<PlayerController> activeCharacter;
};

} // namespace Kestova
