#include "app/RunTracker.h"

#include "game/flow/GameController.h"
#include "game/flow/RunCoinsController.h"
#include "game/world/RecordWall.h"
#include "ui/pages/UpgradeSlot.h"

namespace Kestova {

RunTracker::RunTracker(Report report) : report(std::move(report)) {}

// The handlers are bound to this object, so they have to be gone before it is.
RunTracker::~RunTracker()
{
    Detach();
}

void RunTracker::Follow()
{
    if (!runsFollowed) {
        GameController::AddObserver(*this);
        runsFollowed = true;
    }
    if (!purchasesFollowed) {
        UpgradeSlot::OnPurchased().Add([this](const UpgradePurchase&) { ++purchases; }, this);
        purchasesFollowed = true;
    }
}

void RunTracker::Detach()
{
    if (runsFollowed)
        GameController::RemoveObserver(*this);
    runsFollowed = false;
    if (purchasesFollowed)
        UpgradeSlot::OnPurchased().RemoveAll(this);
    purchasesFollowed = false;
}

void RunTracker::Close()
{
    if (!current)
        return;
    Attempt attempt = std::move(*current);
    current.reset();
    // An attempt cut off before it ended (a session stopped mid-aim or mid-run) played no run.
    if (!attempt.ended && !attempt.run.restarted)
        return;
    if (attempt.ended) {
        // Its reward is in the save and is paid out at quit or at the next start.
        attempt.run.reward = attempt.ownReward;
        attempt.run.pending = true;
    }
    ReportRun(std::move(attempt));
}

void RunTracker::ReportRun(Attempt attempt)
{
    PlayedRun run = attempt.run;
    if (run.doubled)
        ++doublings;
    const GameController* controller = GameController::Instance();
    const RecordWall* wall = controller ? controller->RecordWall() : nullptr;
    run.bestDistance = wall ? wall->RecordDistance() : run.distance;
    ++reported;
    if (report)
        report(run);
}

void RunTracker::OnAimStarted(int)
{
    // The previous attempt ends for good when the next one is aimed; an aim cancelled with the
    // back button and taken again is the same attempt.
    if (current && (current->ended || current->run.restarted))
        Close();
    if (current)
        return;
    current.emplace();
    current->run.number = ++started;
}

void RunTracker::OnRunEnded(const RunOutcome& outcome)
{
    if (!current)
        return;
    current->ended = true;
    current->ownReward = outcome.reward;
    current->run.levelCompleted = outcome.levelCompleted;
    current->run.distance = outcome.distance;
    current->run.coinsPickedUp = RunCoinsController::DisplayAmount();
}

void RunTracker::OnRunRestarted(int)
{
    if (current && !current->ended) {
        current->run.restarted = true;
        current->run.coinsPickedUp = RunCoinsController::DisplayAmount();
    }
}

void RunTracker::OnRewardCredited(const RunRewardCredit& credit)
{
    // A reward an earlier session left in the save belongs to none of this session's runs.
    if (credit.carriedOver || !current || !current->ended)
        return;
    Attempt attempt = std::move(*current);
    current.reset();
    attempt.run.reward = credit.amount;
    attempt.run.doubled = credit.doubled;
    ReportRun(std::move(attempt));
}

} // namespace Kestova
