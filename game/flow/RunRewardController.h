#pragma once
// The one owner of a run's reward between the moment it is decided (the run ended or the finish
// was crossed) and the moment it reaches the wallet. The decided reward is written to the
// default save file at once, as a small pending record, so no way out of the game loses it: a
// continue, a restart or a quit credits it, and a session killed before any of those (while the
// coins still fly, or on a result page) finds the record at the next start and credits it then.
// The wallet and the cleared record live in the same file and go out in the same write, so the
// reward is paid exactly once; a credit therefore needs no write of its own (a kill before the
// next write finds the record and the old balance, and credits it then). Doubling happens only in the callback of the rewarded video this owner asks for; the
// doubled amount is recorded before anything shows it. Pages only ask (double, continue); the
// coin cloud and the count-up only show amounts they are given.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "persistence/ISaveObject.h"

namespace Kestova {

// The pending reward as stored under "pending_run_reward" in the default save file.
struct PendingRunRewardSave final : ISaveObject {
    static constexpr const char* SaveTypeName = "Kestova.PendingRunRewardSave";
    bool pending = false;
    std::int32_t attempt = 0; // the attempt it belongs to, as numbered by the session that played it
    std::int32_t amount = 0;  // coins, doubled already when `doubled`
    bool doubled = false;
    KESTOVA_SAVE_FIELDS(pending, attempt, amount, doubled)
};

// One credit of a run's reward: what the event log and the run line read.
struct RunRewardCredit {
    int attempt = 0;
    int amount = 0;           // coins that reached the wallet (0 is a credit too: the run earned nothing)
    bool doubled = false;     // the rewarded video was watched
    bool carriedOver = false; // recorded by an earlier session that ended before crediting it
};

class RunRewardController {
public:
    static constexpr const char* SaveKey = "pending_run_reward";
    static constexpr const char* AnalyticsEvent = "Default";

    using CreditListener = std::function<void(const RunRewardCredit&)>;

    RunRewardController();
    ~RunRewardController();
    RunRewardController(const RunRewardController&) = delete;
    RunRewardController& operator=(const RunRewardController&) = delete;

    // Called with every credit, after the wallet changed and the save was requested.
    void SetCreditListener(CreditListener listener) { onCredited = std::move(listener); }

    // The reward of `attempt` is decided: recorded and saved now. A reward still pending from an
    // earlier attempt is credited first (only a game without a wallet, which cannot pay it, has
    // it replaced).
    void Decide(int attempt, int amount);
    // Coins of `attempt` picked up after its reward was decided join the pending reward (saved
    // now). Nothing pending for that attempt: nothing happens.
    void AddCoins(int attempt, int coins);
    bool HasPending() const { return pending.has_value(); }
    int PendingAmount() const { return pending ? pending->amount : 0; }
    int PendingAttempt() const { return pending ? pending->attempt : 0; }
    bool IsDoubled() const { return pending && pending->doubled; }
    bool IsVideoShowing() const { return videoShowing; }

    // Asks for a rewarded video. On its success the pending reward of the same attempt doubles
    // once (saturating), is saved, and `onDoubled(newAmount)` runs. A video that fails, one for a
    // reward already credited or doubled, or one asked for while another shows changes nothing.
    // False when no video was asked for.
    bool RequestDouble(std::function<void(int)> onDoubled);

    // Credits the pending reward, clears the record (written with the wallet by the next save)
    // and reports it. Nothing pending: nothing happens and nothing is returned.
    std::optional<RunRewardCredit> Credit();

    // Credits a reward that an earlier session recorded and never credited (it was killed).
    std::optional<RunRewardCredit> CreditCarriedOver();

private:
    struct Pending {
        int attempt = 0;
        int amount = 0;
        bool doubled = false;
        bool carriedOver = false;
    };

    void OnVideoFinished(int attempt, bool success, const std::function<void(int)>& onDoubled);
    void Store();

    std::optional<Pending> pending;
    bool videoShowing = false;
    CreditListener onCredited;
    // Lets a late advertising callback find out that this owner is gone.
    std::shared_ptr<RunRewardController*> self;
};

} // namespace Kestova
