#pragma once
// What the run cycle reports to observers outside it (the session's event log and run line,
// tests). Observers register once with GameController::AddObserver and keep receiving from
// whichever game controller is live (a level change brings a new one); each call comes after the
// step is done.
#include "game/flow/RunRewardController.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

// The end of an attempt's run: short of the finish, or across it.
struct RunOutcome {
    int attempt = 0;
    float distance = 0.0f; // m
    float time = 0.0f;     // s from launch to the finish; 0 short of it
    int reward = 0;        // coins decided for the run, before any doubling; credited later
    bool levelCompleted = false;
};

class IRunCycleObserver {
public:
    virtual ~IRunCycleObserver() = default;
    virtual void OnAimStarted(int /*attempt*/) {}    // the player left the start screen to aim
    virtual void OnLaunched(int /*attempt*/, Platform::Vector3 /*velocity*/) {} // m/s
    virtual void OnRunEnded(const RunOutcome& /*outcome*/) {}
    virtual void OnRunRestarted(int /*attempt*/) {}   // restart from the game page or a result
    virtual void OnRewardCredited(const RunRewardCredit& /*credit*/) {}
    // Coins taken after the run's reward was decided (the car rolls on past the finish, fever
    // coins land late): joined to the pending reward (`reward` is its new amount), or, under the
    // next level's overlay, paid to the wallet at once (`reward` 0).
    virtual void OnLateCoins(int /*attempt*/, int /*coins*/, int /*reward*/) {}
    virtual void OnRunPrepared() {}                   // the next attempt waits on the start screen
};

} // namespace Kestova
