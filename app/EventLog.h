#pragma once
// The session's event log: one JSON object per line, {"t": game seconds, "event": name, ...},
// flushed line by line so a crashed session keeps what happened up to the crash. It observes the
// run cycle (whichever game controller is live), the wallet, the shop, the save writer and what
// happens on the course (pickups, boosts, props, water, chasms, the finish).
// docs/events.md lists every event and field.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/flow/IRunCycleObserver.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class Currency;
class SaveController;
struct BoosterEvent;
struct CourseEvent;
struct UpgradePurchase;
struct PreRunModifierActivation;

// A file as the disk knows it: two paths name the same file (a hard link, a symlink) exactly when
// their identities are equal.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// Nothing when the path cannot be examined (it does not exist, say).
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A file the event log must never be, with what it is for the message ("the script file").
struct ProtectedFile {
    FileIdentity identity;
    std::string what;
};

class EventLog : private IRunCycleObserver {
public:
    // `clock` gives the "t" of every line (s of game time). Without one it is the running
    // engine's clock: a line raised inside a frame (a write the save worker finished before the
    // save controller's update) reads that frame's time, as one reported after it; once the
    // engine is gone, the time of the last frame Follow saw.
    explicit EventLog(std::function<double()> clock = {});
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Creates or truncates `path`; false with `error` set when it cannot be written, is not a
    // regular file (a FIFO would hang the start, a device swallow the log) or is one of
    // `protectedFiles`, whatever name it has there. Nothing is truncated before those checks.
    bool Open(const std::string& path, std::string& error, const std::vector<ProtectedFile>& protectedFiles = {});
    bool IsOpen() const { return file != nullptr; }
    // Why the first line that did not reach the file failed; empty while every write worked.
    const std::string& WriteError() const { return writeError; }

    // Writes one line: `fields` (an object, or null) with "t" and "event" in front.
    void Write(std::string_view event, const nlohmann::ordered_json& fields);

    // Subscribes to whatever exists now and is not followed yet: the wallet, the save manager; the
    // run cycle and the shop's purchases from the first call. Call once per frame.
    void Follow();
    // Removes every subscription that still exists (before the engine goes).
    void Detach();
    // Runs before a balance line is written, while the log is open: a runner that holds
    // "save_written" lines back writes them first, so none of them falls after a balance change
    // that its file does not hold.
    void SetBeforeBalanceLine(std::function<void()> hook) { beforeBalanceLine = std::move(hook); }

private:
    void OnAimStarted(int attempt) override;
    void OnLaunched(int attempt, Platform::Vector3 velocity) override;
    void OnRunEnded(const RunOutcome& outcome) override;
    void OnRunRestarted(int attempt) override;
    void OnRewardCredited(const RunRewardCredit& credit) override;
    void OnLateCoins(int attempt, int coins, int reward) override;
    void OnCurrencyChanged(Currency& currency, std::int32_t difference);
    void OnFileWritten(const std::string& fileName);
    void OnPurchased(const UpgradePurchase& purchase);
    void OnCourseEvent(const CourseEvent& e);
    void OnModifierBought(const PreRunModifierActivation& activation);
    void OnBoosterEvent(const BoosterEvent& e);

    std::function<double()> clock;
    double followedTime = 0.0; // s, the running engine's clock at the last Follow
    std::function<void()> beforeBalanceLine;
    std::FILE* file = nullptr;
    bool runsFollowed = false;
    std::string writeError;
    bool currenciesFollowed = false;
    SaveController* saveController = nullptr; // the one whose manager we are subscribed to
    bool purchasesFollowed = false;
    bool courseFollowed = false;
    bool modifiersFollowed = false;
    bool boostersFollowed = false;
};

} // namespace Kestova
