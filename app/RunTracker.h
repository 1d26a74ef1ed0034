#pragma once
// Follows the attempts of a session from the game's own events, whoever plays them (the
// autoplayer or a script), and reports each one when it is closed: by the next attempt's aim, by
// the player (after the reward reached the wallet) or at the end of the session.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/Object.h"

namespace Kestova {

class Currency;
class GameController;

struct PlayedRun {
    int number = 0;
    float distance = 0.0f;     // m
    int reward = 0;            // coins credited for the run (doubled when the video was watched)
    int coinsPickedUp = 0;     // coins picked up during the run
    float bestDistance = 0.0f; // m, the level's record after the run
    bool levelCompleted = false;
    bool restarted = false;    // left from the game page before it ended
    bool doubled = false;      // the credited reward is twice the run's own
};

class RunTracker {
public:
    using Report = std::function<void(const PlayedRun&)>;
    explicit RunTracker(Report report);
    ~RunTracker();
    RunTracker(const RunTracker&) = delete;
    RunTracker& operator=(const RunTracker&) = delete;

    // Follows the current game controller and the wallet; call once per frame.
    void Follow();
    void Detach();
    // Reports the attempts not reported yet (one waiting for its coins, the last one when it
    // ended or was restarted) and forgets them; one cut off before its end is not a run.
    void Close();

    int Started() const { return started; }
    int Purchases() const { return purchases; }
    int Doublings() const { return doublings; }
    int Reported() const { return reported; }
    // Ended and waiting for its reward to be credited and closed.
    bool HasEndedRun() const { return current && current->ended; }
    int CreditedSoFar() const { return current ? current->run.reward : 0; }

private:
    struct Attempt {
        PlayedRun run;
        bool ended = false;
        int ownReward = 0; // the reward the game computed, before any doubling
    };

    void AttachGame(GameController& game);
    void DetachGame();
    void OnAimStarted();
    void OnRunEnded(float distance, int reward);
    void OnLevelCompleted(float distance, float time, int reward);
    void OnRunRestarted();
    void OnCurrencyChanged(Currency& currency, std::int32_t difference);
    void OnPurchased();
    void CloseAwaiting();
    void ReportRun(Attempt attempt);

    Report report;
    Platform::Ref<GameController> game;
    bool currenciesFollowed = false;
    bool purchasesFollowed = false;
    int purchases = 0;
    int doublings = 0;
    std::optional<Attempt> current;
    // An ended attempt whose reward was still on its way to the wallet (the coin cloud) when the
    // next one was aimed: the credit that follows is its own.
    std::optional<Attempt> awaitingCredit;
    int started = 0;
    int reported = 0;
};

} // namespace Kestova
