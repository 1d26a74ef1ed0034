#pragma once
// The process-wide keeper of the pre-run modifiers bought: when each runs out, in wall-clock
// seconds, so a modifier lasts across runs and restarts. Created by the "PreRunModifiers" module
// once the save controller has loaded; static operations on a missing controller return 0 and
// nothing. Main thread.
//
// Reading a remaining time is what expires and clamps entries. The wall clock may be set back
// by the player: a modifier then keeps the time it had left when the clock was last seen (also
// across restarts, through the save), never more, and never more than its duration.
#include <cstdint>
#include <memory>

#include "economy/upgrades/UpgradeType.h"
#include "game/boosters/PreRunModifierDatabase.h"
#include "platform/core/Event.h"

namespace Kestova {

class PreRunModifiersSave;

enum class PreRunModifierSource { Direct = 0, Gems = 1, Video = 2 };

struct PreRunModifierActivation {
    UpgradeType type = UpgradeType::None;
    PreRunModifierSource source = PreRunModifierSource::Direct;
    std::int32_t gemsSpent = 0;
    double expiresAt = 0.0; // Unix s
};

class PreRunModifierController {
public:
    static constexpr const char* SAVE_KEY = "pre_run_modifiers";
    // The Unix clock counts from 1970-01-01 00:00:00 UTC, which is this epoch.
    static constexpr double UnixEpoch = 0.0;

    explicit PreRunModifierController(std::shared_ptr<PreRunModifierDatabase> database);
    ~PreRunModifierController();
    PreRunModifierController(const PreRunModifierController&) = delete;
    PreRunModifierController& operator=(const PreRunModifierController&) = delete;

    // Gives up the instance; the entries stay saved.
    void Unload();
    // False for a second controller, which only warned.
    bool IsLive() const { return instance == this; }
    static PreRunModifierController* Instance() { return instance; }

    static const PreRunModifierData* GetModifier(UpgradeType type);
    static bool IsActive(UpgradeType type);
    static float GetRemainingTime(UpgradeType type); // s
    static float GetBonusPercent(UpgradeType type);  // 0 while not active
    // Starts the modifier's full duration from now (an active one is restarted, not extended)
    // and writes the save files at once.
    static void Activate(UpgradeType type, PreRunModifierSource source = PreRunModifierSource::Direct, std::int32_t gemsSpent = 0);
    // Reads every stored entry, so those whose time is up expire now (called once a frame).
    static void Refresh();

    // Unix seconds, with fractions.
    static double Now();

    // Process-wide, whichever controller is live; a subscriber removes itself.
    static Platform::Event<const PreRunModifierActivation&>& OnActivated();
    static Platform::Event<UpgradeType>& OnExpired();

private:
    // Now, after moving every expiry back by as much as the clock went back since last seen.
    double Observe();
    double Remaining(UpgradeType type);
    void SetExpiry(UpgradeType type, double expiresAt);
    void Remove(UpgradeType type);

    static inline PreRunModifierController* instance = nullptr;

    std::shared_ptr<PreRunModifierDatabase> database;
    PreRunModifiersSave* save = nullptr;
    // Without a save controller the modifiers live here for the session.
    std::unique_ptr<PreRunModifiersSave> detachedSave;
};

} // namespace Kestova
