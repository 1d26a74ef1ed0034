/*
 * Builds one PlayedRun per attempt out of the game's events and passes it to the report callback.
 * Follow hooks the handlers up; an aim opens `current`, the run's end stores the game's own reward
 * in it, and the coin credit that follows completes and closes it. When the next aim comes before
 * that credit, the ended attempt moves to `awaitingCredit`, so two attempts can be open at once
 * and the older one takes the next credit. Every report goes through ReportRun, which settles
 * doubling and the record.
 */
#include "app/RunTracker.h"

#include "economy/CurrencyController.h"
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

// Cheap to repeat: the controller is compared with the one already followed, and the two flags
// keep the global callbacks from being added twice. A replaced controller is swapped here; an open
// attempt survives the swap.
void RunTracker::Follow()
{
    GameController* live = GameController::Instance();
    if (live != game.Get()) {
        DetachGame();
        if (live)
            AttachGame(*live);
    }
    if (!currenciesFollowed && CurrencyController::IsInitialized()) {
        CurrencyController::SubscribeGlobalCallback(this, &RunTracker::OnCurrencyChanged);
        currenciesFollowed = true;
    }
    if (!purchasesFollowed) {
        // The second argument is the owner key that RemoveAll(this) in Detach looks for; a lambda
        // has no other handle to remove it by.
        UpgradeSlot::OnPurchased().Add([this](const UpgradePurchase&) { OnPurchased(); }, this);
        purchasesFollowed = true;
    }
}

void RunTracker::Detach()
{
    DetachGame();
    if (currenciesFollowed && CurrencyController::IsInitialized())
        CurrencyController::UnsubscribeGlobalCallback(this, &RunTracker::OnCurrencyChanged);
    currenciesFollowed = false;
    if (purchasesFollowed)
        UpgradeSlot::OnPurchased().RemoveAll(this);
    purchasesFollowed = false;
}

void RunTracker::AttachGame(GameController& controller)
{
    game = &controller;
    controller.OnAimStarted.Add(this, &RunTracker::OnAimStarted);
    controller.OnRunEnded.Add(this, &RunTracker::OnRunEnded);
    controller.OnLevelCompleted.Add(this, &RunTracker::OnLevelCompleted);
    controller.OnRunRestarted.Add(this, &RunTracker::OnRunRestarted);
}

void RunTracker::DetachGame()
{
    if (GameController* controller = game.Get()) {
        controller->OnAimStarted.RemoveAll(this);
        controller->OnRunEnded.RemoveAll(this);
        controller->OnLevelCompleted.RemoveAll(this);
        controller->OnRunRestarted.RemoveAll(this);
    }
    game.Reset();
}

// The waiting attempt goes first because it is the older one, which keeps the reports in the order
// of their numbers.
void RunTracker::Close()
{
    CloseAwaiting();
    if (!current)
        return;
    // Moving out of an optional leaves it engaged, so the reset is needed; done before the report,
    // it also means the callback no longer sees this attempt as open.
    Attempt attempt = std::move(*current);
    current.reset();
    // An attempt cut off before it ended (a session stopped mid-aim or mid-run) played no run.
    if (attempt.ended || attempt.run.restarted)
        ReportRun(std::move(attempt));
}

void RunTracker::CloseAwaiting()
{
    if (!awaitingCredit)
        return;
    Attempt attempt = std::move(*awaitingCredit);
    awaitingCredit.reset();
    ReportRun(std::move(attempt));
}

void RunTracker::ReportRun(Attempt attempt)
{
    PlayedRun run = attempt.run;
    // With an own reward of 40, a credit of 80 counts as doubled and one of 40 does not. The check
    // for a positive reward matters because 0 == 2 * 0 would pass as doubled.
    run.doubled = attempt.ended && attempt.ownReward > 0 && run.reward == 2 * attempt.ownReward;
    if (run.doubled)
        ++doublings;
    const GameController* controller = GameController::Instance();
    const RecordWall* wall = controller ? controller->RecordWall() : nullptr;
    run.bestDistance = wall ? wall->RecordDistance() : run.distance;
    ++reported;
    if (report)
        report(run);
}

void RunTracker::OnAimStarted()
{
    // The previous attempt ends for good when the next one is aimed; an aim cancelled with the
    // back button and taken again is the same attempt.
    if (current && (current->ended || current->run.restarted)) {
        // Only one attempt can wait, so one still waiting from before is reported with what it
        // has. A run with no reward of its own has no credit to wait for and is closed at once.
        if (current->ended && current->ownReward > 0 && current->run.reward == 0) {
            // Aimed again while the coins still fly: the attempt waits for them.
            CloseAwaiting();
            awaitingCredit = std::move(current);
            current.reset();
        } else {
            Close();
        }
    }
    if (current)
        return;
    current.emplace();
    current->run.number = ++started;
}

void RunTracker::OnRunEnded(float distance, int reward)
{
    if (!current)
        return;
    // From here on a coin credit belongs to this attempt; before it, OnCurrencyChanged ignores
    // credits for `current`.
    current->ended = true;
    current->ownReward = reward;
    current->run.distance = distance;
    current->run.coinsPickedUp = RunCoinsController::DisplayAmount();
}

void RunTracker::OnLevelCompleted(float distance, float, int reward)
{
    if (!current)
        return;
    current->ended = true;
    current->ownReward = reward;
    current->run.levelCompleted = true;
    current->run.distance = distance;
    current->run.coinsPickedUp = RunCoinsController::DisplayAmount();
}

void RunTracker::OnRunRestarted()
{
    // A restart after the end, such as from the result page, leaves the attempt an ended run that
    // still gets its reward.
    if (current && !current->ended) {
        current->run.restarted = true;
        current->run.coinsPickedUp = RunCoinsController::DisplayAmount();
    }
}

void RunTracker::OnCurrencyChanged(Currency& currency, std::int32_t difference)
{
    // Coins that arrive after the run ended are its reward; purchases only ever take.
    // The reward arrives in one credit (the coin cloud, or a restart from the result page).
    if (currency.Type() != CurrencyType::Coins || difference <= 0)
        return;
    // The older attempt is served first; otherwise its late coins would be lost or land on
    // `current`.
    if (awaitingCredit) {
        awaitingCredit->run.reward += difference;
        CloseAwaiting();
        return;
    }
    if (current && current->ended) {
        current->run.reward += difference;
        Close();
    }
}

void RunTracker::OnPurchased()
{
    ++purchases;
}

} // namespace Kestova
