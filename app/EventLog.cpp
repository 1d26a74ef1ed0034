/*
 * Writes a session's events to a regular file, one JSON object per line. Open checks and prepares
 * the file; Follow, meant to be called repeatedly, subscribes to the event sources as they come
 * into being; the handlers turn what they receive into Write calls, which stamp the time and
 * flush. The first failed write ends the log and stays in `writeError` until the next successful
 * Open. Detach undoes the subscriptions that Follow has recorded, and it has to run before the
 * object dies because the sources hold its address.
 */
#include "app/EventLog.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "economy/CurrencyController.h"
#include "game/boosters/PreRunModifierController.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterEvents.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/world/CourseEvents.h"
#include "persistence/SaveController.h"
#include "persistence/SaveManager.h"
#include "platform/core/Engine.h"
#include "ui/pages/UpgradeSlot.h"

namespace Kestova {

using namespace Platform;
using json = nlohmann::ordered_json;

EventLog::EventLog(std::function<double()> clock) : clock(std::move(clock)) {}

EventLog::~EventLog()
{
    // Unsubscribes before closing, so no event can reach a closed file or a destroyed log.
    Detach();
    if (file)
        std::fclose(file);
}

// Device and inode together name the file itself rather than its path. stat follows symbolic
// links, so a link and its target compare equal, as do two hard links. A file that does not exist
// gives nullopt.
std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The log already open is replaced only after the last check has passed: on any failure `file`
// stays as it was, `error` gets the reason and false is returned.
bool EventLog::Open(const std::string& path, std::string& error, const std::vector<ProtectedFile>& protectedFiles)
{
    auto fail = [&](const std::string& why) {
        error = fmt::format("cannot write the event log \"{}\": {}", path, why);
        return false;
    };
    // Asked first so that a FIFO without a reader is named as what it is.
    struct stat info {};
    // A failing stat is no error here, since a missing file is created by the open below.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail("it is not a regular file");
    // Not truncated yet, and non-blocking in case a FIFO took the name in the meantime.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    // With O_NONBLOCK, opening a FIFO that has no reader for writing fails at once instead of
    // hanging until one appears.
    if (fd < 0)
        return fail(std::strerror(errno));
    auto close = [fd] { ::close(fd); };
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close may overwrite errno before the message is made.
        const int e = errno;
        close();
        return fail(std::strerror(e));
    }
    // Checked again on the descriptor: the path may have come to name something else since the
    // stat, and fstat describes what was really opened.
    if (!S_ISREG(info.st_mode)) {
        close();
        return fail("it is not a regular file");
    }
    const FileIdentity identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    // Compared by identity, so a protected file is recognised under another path or through a
    // link. This has to stay ahead of the truncation, which would already have emptied it.
    for (const ProtectedFile& kept : protectedFiles)
        if (kept.identity == identity) {
            close();
            return fail("it is " + kept.what);
        }
    // The file is emptied only now that it is known to be the right one. Reading the flags before
    // setting them clears O_NONBLOCK and leaves the other status flags alone.
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int e = errno;
        close();
        return fail(std::strerror(e));
    }
    // fdopen with "w" does not truncate, hence the ftruncate above. From here the stream owns the
    // descriptor, and fclose closes both.
    std::FILE* opened = ::fdopen(fd, "w");
    if (!opened) {
        const int e = errno;
        close();
        return fail(std::strerror(e));
    }
    if (file)
        std::fclose(file);
    file = opened;
    // Lets Write work again after an earlier log ended in an error.
    writeError.clear();
    return true;
}

void EventLog::Write(std::string_view event, const json& fields)
{
    // After a failed write the log ends there: later lines past a gap, or a torn line, would
    // read as a session that never happened.
    if (!file || !writeError.empty())
        return;
    // "t" and "event" first, the fields after them in their own order.
    json line = json::object();
    const Platform::Engine* running = Platform::Engine::Current();
    // The log's own clock wins, then the current engine's time, then the last time Follow saw, for
    // lines written when no engine is current.
    line["t"] = clock ? clock() : (running ? running->unscaledTime : followedTime);
    line["event"] = event;
    // Anything but an object, such as null, adds no fields. A field named "t" or "event" would
    // replace the value set above.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items())
            line[key] = value;
    // Replacement of broken UTF-8 keeps a stray byte in a name from ending the log.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    // Cleared so that an older error is not blamed for this write; if it is still 0 after a
    // failure, the general text is used.
    errno = 0;
    // Flushed per line, so lines already written survive a crash of the program. The chain stops
    // at the first step that fails.
    const bool written = std::fputs(text.c_str(), file) >= 0 && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (!written)
        writeError = errno ? std::strerror(errno) : "write failed";

}

// Safe to repeat each frame: the flags let each source be subscribed to once. Currencies and saves
// are picked up on a later call if their controllers do not exist yet.
void EventLog::Follow()
{
    if (const Platform::Engine* running = Platform::Engine::Current())
        followedTime = running->unscaledTime;
    if (!runsFollowed) {
        GameController::AddObserver(*this);
        runsFollowed = true;
    }
    if (!currenciesFollowed && CurrencyController::IsInitialized()) {
        CurrencyController::SubscribeGlobalCallback(this, &EventLog::OnCurrencyChanged);
        currenciesFollowed = true;
    }
    // Compared by pointer rather than by a flag, so a different SaveController that takes the
    // place of the first gets its own subscription.
    if (SaveController* save = SaveController::Instance(); save && save != saveController) {
        save->Manager().OnFileWritten.Add(this, &EventLog::OnFileWritten);
        saveController = save;
    }
    if (!purchasesFollowed) {
        // The second argument is the owner under which the lambda is stored; Detach removes it by
        // passing the same pointer to RemoveAll.
        UpgradeSlot::OnPurchased().Add([this](const UpgradePurchase& p) { OnPurchased(p); }, this);
        purchasesFollowed = true;
    }
    if (!courseFollowed) {
        CourseEvents::OnEvent().Add([this](const CourseEvent& e) { OnCourseEvent(e); }, this);
        courseFollowed = true;
    }
    if (!modifiersFollowed) {
        PreRunModifierController::OnActivated().Add([this](const PreRunModifierActivation& a) { OnModifierBought(a); }, this);
        PreRunModifierController::OnExpired().Add(
            [this](UpgradeType type) { Write("modifier_expired", {{"modifier", Upgrades::UpgradeTypeName(type)}}); }, this);
        modifiersFollowed = true;
    }
    if (!boostersFollowed) {
        BoosterEvents::OnEvent().Add([this](const BoosterEvent& e) { OnBoosterEvent(e); }, this);
        boostersFollowed = true;
    }
}

// Can be called twice, since the flags are cleared along the way, and a later Follow subscribes
// anew.
void EventLog::Detach()
{
    if (runsFollowed)
        GameController::RemoveObserver(*this);
    runsFollowed = false;
    // If the currency controller is no longer initialised, the unsubscription is skipped and just
    // the flag is dropped.
    if (currenciesFollowed && CurrencyController::IsInitialized())
        CurrencyController::UnsubscribeGlobalCallback(this, &EventLog::OnCurrencyChanged);
    currenciesFollowed = false;
    // Only the live controller's manager: an older one is gone with its event.
    if (saveController && SaveController::Instance() == saveController)
        saveController->Manager().OnFileWritten.RemoveAll(this);
    saveController = nullptr;
    if (purchasesFollowed)
        UpgradeSlot::OnPurchased().RemoveAll(this);
    purchasesFollowed = false;
    if (courseFollowed)
        CourseEvents::OnEvent().RemoveAll(this);
    courseFollowed = false;
    if (modifiersFollowed) {
        PreRunModifierController::OnActivated().RemoveAll(this);
        PreRunModifierController::OnExpired().RemoveAll(this);
    }
    modifiersFollowed = false;
    if (boostersFollowed)
        BoosterEvents::OnEvent().RemoveAll(this);
    boostersFollowed = false;
}

// The "run_started" line belongs to the start of aiming; the launch has its own line. Without a
// controller or a level, "level" is an empty string, so the field is present either way.
void EventLog::OnAimStarted(int attempt)
{
    const GameController* controller = GameController::Instance();
    const Level* level = controller ? controller->ProgressionLevel() : nullptr;
    Write("run_started", {{"level", level ? level->id : std::string()}, {"run", attempt}});
}

void EventLog::OnLaunched(int attempt, Vector3 velocity)
{
    // The speed is the length of the velocity: (0, 3, 4) gives 5.
    Write("launched", {{"velocity", {velocity.x, velocity.y, velocity.z}}, {"speed", glm::length(velocity)}, {"run", attempt}});
}

void EventLog::OnRunEnded(const RunOutcome& outcome)
{
    // A run ends in exactly one of the two lines, and only "level_completed" carries the time.
    if (outcome.levelCompleted)
        Write("level_completed",
              {{"distance", outcome.distance}, {"time", outcome.time}, {"reward", outcome.reward}, {"run", outcome.attempt}});
    else
        Write("run_finished", {{"distance", outcome.distance}, {"reward", outcome.reward}, {"run", outcome.attempt}});
}

void EventLog::OnRunRestarted(int attempt)
{
    Write("run_restarted", {{"run", attempt}});
}

void EventLog::OnRewardCredited(const RunRewardCredit& credit)
{
    Write("run_rewarded",
          {{"run", credit.attempt}, {"amount", credit.amount}, {"doubled", credit.doubled}, {"carried_over", credit.carriedOver}});
}

void EventLog::OnLateCoins(int attempt, int coins, int reward)
{
    // A reward above 0 marks the coins as added to the run's reward; otherwise they are logged as
    // going to the wallet, without a "reward" field.
    if (reward > 0)
        Write("late_coins", {{"run", attempt}, {"coins", coins}, {"into", "reward"}, {"reward", reward}});
    else
        Write("late_coins", {{"run", attempt}, {"coins", coins}, {"into", "wallet"}});
}

void EventLog::OnCurrencyChanged(Currency& currency, std::int32_t difference)
{
    // Called ahead of the line below, so anything the hook writes to the log comes before the
    // balance change.
    if (file && beforeBalanceLine)
        beforeBalanceLine();
    Write("currency_changed",
          {{"currency", CurrencyTypeName(currency.Type())}, {"amount", currency.Amount()}, {"difference", difference}});
}

void EventLog::OnFileWritten(const std::string& fileName)
{
    Write("save_written", {{"file", fileName}});
}

void EventLog::OnModifierBought(const PreRunModifierActivation& activation)
{
    // Any source other than gems or video is logged as "direct".
    const char* via = activation.source == PreRunModifierSource::Gems    ? "gems"
                      : activation.source == PreRunModifierSource::Video ? "video"
                                                                         : "direct";
    Write("modifier_bought", {{"modifier", Upgrades::UpgradeTypeName(activation.type)},
                              {"via", via},
                              {"gems", activation.gemsSpent},
                              {"expires_at", activation.expiresAt}});
}

void EventLog::OnPurchased(const UpgradePurchase& purchase)
{
    Write("purchase", {{"upgrade", purchase.upgradeId},
                       {"level", purchase.newLevel},
                       {"currency", CurrencyTypeName(purchase.currency)},
                       {"price", purchase.price},
                       {"gem_offer", purchase.gemOffer}});
}

} // namespace Kestova

namespace Kestova {

void EventLog::OnBoosterEvent(const BoosterEvent& e)
{
    // A braced list of three numbers becomes a JSON array, [x, y, z].
    const json at = {e.position.x, e.position.y, e.position.z};
    // An event without a booster is logged with an empty id.
    const std::string id = e.booster ? e.booster->Id() : std::string();
    switch (e.kind) {
    case BoosterEventKind::Picked:
        Write("booster_picked", {{"booster", id}, {"from", e.fromBox ? "box" : "pickup"}, {"position", at}});
        break;
    case BoosterEventKind::Activated:
        Write("booster_activated", {{"booster", id}, {"duration", e.duration}, {"position", at}});
        break;
    case BoosterEventKind::Refreshed:
        Write("booster_refreshed", {{"booster", id}, {"duration", e.duration}, {"position", at}});
        break;
    case BoosterEventKind::Expired:
        Write("booster_expired", {{"booster", id}, {"cleared", e.cleared}, {"position", at}});
        break;
    }
}

void EventLog::OnCourseEvent(const CourseEvent& e)
{
    const json at = {e.position.x, e.position.y, e.position.z};
    // `value` means something different by kind: a speed for rings and platforms, an acceleration
    // for ramps, an impact speed for a break-through. A kind without a case writes nothing, so a
    // new one needs its own.
    switch (e.kind) {
    case CourseEventKind::CoinTaken:
    case CourseEventKind::GemTaken:
        // Coins and gems share one event name and are told apart by "kind".
        Write("pickup", {{"kind", e.kind == CourseEventKind::CoinTaken ? "coin" : "gem"},
                         {"amount", e.amount},
                         {"one_time", e.oneTime},
                         {"position", at}});
        break;
    case CourseEventKind::RingBoost:
    case CourseEventKind::PlatformBoost:
        Write(e.kind == CourseEventKind::RingBoost ? "ring_boost" : "platform_boost", {{"speed", e.value}, {"position", at}});
        break;
    case CourseEventKind::RampBoost:
        Write("ramp_boost", {{"acceleration", e.value}, {"position", at}});
        break;
    case CourseEventKind::PropBurst:
        Write("prop_burst", {{"position", at}});
        break;
    case CourseEventKind::PropBreakThrough:
        Write("prop_break_through", {{"impact_speed", e.value}, {"position", at}});
        break;
    case CourseEventKind::WaterEntered:
        Write("water_entered", {{"position", at}});
        break;
    case CourseEventKind::ChasmFailed:
        Write("chasm_failed", {{"position", at}});
        break;
    case CourseEventKind::FinishCrossed:
        Write("finish_crossed", {{"position", at}});
        break;
    }
}

} // namespace Kestova
