#pragma once
// Follows the attempts of a session from the run cycle's own reports, whoever plays them (the
// autoplayer or a script), and reports each one when it is closed: by the credit of its reward,
// by the next attempt's aim, or at the end of the session.
#include <cstdint>
#include <functional>
#include <optional>

#include "game/flow/IRunCycleObserver.h"

namespace Kestova {

struct PlayedRun {
    int number = 0;
    float distance = 0.0f;     // m
    int reward = 0;            // coins credited for the run (doubled when the video was watched)
    int coinsPickedUp = 0;     // coins picked up during the run
    float bestDistance = 0.0f; // m, the level's record after the run
    bool levelCompleted = false;
    bool restarted = false;    // left from the game page before it ended
    bool doubled = false;      // the credited reward is twice the run's own
    bool pending = false;      // the session ended before the reward was credited (it is saved)
};

class RunTracker : private IRunCycleObserver {
public:
    using Report = std::function<void(const PlayedRun&)>;
    explicit RunTracker(Report report);
    ~RunTracker() override;
    RunTracker(const RunTracker&) = delete;
    RunTracker& operator=(const RunTracker&) = delete;

    // Follows the run cycle and the shop from the first call; call once per frame.
    void Follow();
    void Detach();
    // Reports the attempt not reported yet when it ended (its reward still pending) or was
    // restarted, and forgets it; one cut off before its end is not a run.
    void Close();

    int Started() const { return started; }
    int Purchases() const { return purchases; }
    int Doublings() const { return doublings; }
    int Reported() const { return reported; }
    // Ended and waiting for its reward to be credited.
    bool HasEndedRun() const { return current && current->ended; }

private:
    struct Attempt {
        PlayedRun run;
        bool ended = false;
        int ownReward = 0; // the reward the game decided, before any doubling
    };

    void OnAimStarted(int attempt) override;
    void OnRunEnded(const RunOutcome& outcome) override;
    void OnRunRestarted(int attempt) override;
    void OnRewardCredited(const RunRewardCredit& credit) override;
    void ReportRun(Attempt attempt);

    Report report;
    bool runsFollowed = false;
    bool purchasesFollowed = false;
    int purchases = 0;
    int doublings = 0;
    std::optional<Attempt> current;
    int started = 0;
    int reported = 0;
};

} // namespace Kestova
