#pragma once
// The session's event log: one JSON object per line, {"t": game seconds, "event": name, ...},
// flushed line by line so a crashed session keeps what happened up to the crash. It observes the
// run cycle (whichever game controller is live), the wallet, the shop, the save writer and what
// happens on the course (pickups, boosts, props, water, chasms, the finish).
// docs/events.md lists every event and field.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/flow/IRunCycleObserver.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class Currency;
class SaveController;
struct CourseEvent;
struct UpgradePurchase;

class EventLog : private IRunCycleObserver {
public:
    // `clock` gives the "t" of every line (s of game time).
    explicit EventLog(std::function<double()> clock);
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Creates or truncates `path`; false with `error` set when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file != nullptr; }

    // Writes one line: `fields` (an object, or null) with "t" and "event" in front.
    void Write(std::string_view event, const nlohmann::ordered_json& fields);

    // Subscribes to whatever exists now and is not followed yet: the wallet, the save manager; the
    // run cycle and the shop's purchases from the first call. Call once per frame.
    void Follow();
    // Removes every subscription that still exists (before the engine goes).
    void Detach();

private:
    void OnAimStarted(int attempt) override;
    void OnLaunched(int attempt, Platform::Vector3 velocity) override;
    void OnRunEnded(const RunOutcome& outcome) override;
    void OnRunRestarted(int attempt) override;
    void OnRewardCredited(const RunRewardCredit& credit) override;
    void OnCurrencyChanged(Currency& currency, std::int32_t difference);
    void OnFileWritten(const std::string& fileName);
    void OnPurchased(const UpgradePurchase& purchase);
    void OnCourseEvent(const CourseEvent& e);

    std::function<double()> clock;
    std::FILE* file = nullptr;
    bool runsFollowed = false;
    bool currenciesFollowed = false;
    SaveController* saveController = nullptr; // the one whose manager we are subscribed to
    bool purchasesFollowed = false;
    bool courseFollowed = false;
};

} // namespace Kestova
