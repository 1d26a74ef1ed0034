#include "app/HeadlessRunner.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplayer.h"
#include "app/EventLog.h"
#include "app/RunTracker.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/UiDriver.h"
#include "game/flow/GameController.h"
#include "platform/render/Graphics.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/math/Random.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "economy/CurrencyController.h"
#include "persistence/User.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/PersistentData.h"
#include "platform/net/HttpClient.h"
#include "platform/io/UnixClock.h"
#include "platform/io/StorageNotices.h"
#include "platform/log/Log.h"
#include "platform/net/PendingOperations.h"
#include "platform/ui/Text.h"
#include "startup/GameLoading.h"
#include "startup/LoadingGraphicsBehavior.h"
#include "startup/LogManager.h"
#include "startup/ProjectInitSettings.h"
#include "startup/network/NetworkCheck.h"
#include "startup/overlay/IOverlayPanel.h"
#include "startup/overlay/ISystemMessage.h"
#include "startup/overlay/Overlay.h"
#include "startup/overlay/SystemMessage.h"
#include "persistence/SaveController.h"
#include "persistence/SaveManager.h"
#include "ui/pages/UILevelComplete.h"
#include "ui/pages/UIRunResult.h"

namespace Kestova {

using namespace Platform;

namespace {

// "on \"<object>\"" for a service that is a component, "missing" without one.
std::string ServicePlace(const void* service, const Component* component)
{
    if (!service)
        return "missing";
    return component ? fmt::format("on \"{}\"", component->gameObject().GetName()) : "present";
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Reports what the loading screen shows whenever its message or its tens of percent change.
class LoadingScreenWatcher {
public:
    void Poll(double now)
    {
        // The loading scene holds the one screen: kept while it lives, so the frames of the game
        // scene's loading do not search that whole scene again each time.
        LoadingGraphicsBehavior* screen = kept.Get();
        if (!screen) {
            screen = FindObjectOfType<LoadingGraphicsBehavior>();
            kept = screen;
        } else if (!screen->gameObject().activeInHierarchy()) {
            screen = nullptr; // as the search, which passes over inactive objects
        }
        if (!screen)
            return;
        const Text* percentage = screen->loadingPercentageText.Get();
        const Text* message = screen->loadingMessageText.Get();
        const std::string pct = percentage ? percentage->text() : "";
        const std::string msg = message ? message->text() : "";
        const int tens = std::atoi(pct.c_str()) / 10;
        if (msg == lastMessage && tens == lastTens)
            return;
        lastMessage = msg;
        lastTens = tens;
        Say(fmt::format("[{:7.3f} s] loading screen: {:>4} {}", now, pct, msg));
    }

private:
    Ref<LoadingGraphicsBehavior> kept;
    std::string lastMessage;
    int lastTens = -1;
};

// CPU seconds of the whole process (every thread) since it started.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Peak resident memory in MB: VmHWM where /proc has it, else getrusage.
double PeakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string DataDirectory(const RunOptions& options)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return PersistentData::Resolve(options.dataDir, xdg ? xdg : "", home ? home : "");
}

// Opening the event log truncates its file: it must not be one the session reads or writes. By
// path, nothing inside the data directory (the saves are written by replacing their files, so a
// log among them would be lost or break them); by identity, no name for the script or a file of
// the data directory (a hard link elsewhere is the same file).
std::string EventLogPathProblem(const RunOptions& options)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Absolute first: of a path none of whose parts exist yet, weakly_canonical keeps it relative.
    auto resolved = [&ec](const std::string& path) { return fs::weakly_canonical(fs::absolute(path, ec), ec); };
    const fs::path events = resolved(options.eventsPath);
    if (ec)
        return {};
    const std::string dataDir = DataDirectory(options);
    if (dataDir.empty())
        return {};
    const fs::path data = resolved(dataDir);
    if (ec)
        return {};
    const auto [dataEnd, eventsAt] = std::mismatch(data.begin(), data.end(), events.begin(), events.end());
    if (dataEnd == data.end() || (std::next(dataEnd) == data.end() && dataEnd->empty()))
        return fmt::format("cannot write the event log \"{}\": it is inside the data directory \"{}\", which holds the saves",
                           options.eventsPath, dataDir);
    return {};
}

std::vector<ProtectedFile> FilesTheEventLogMustNotBe(const RunOptions& options)
{
    namespace fs = std::filesystem;
    std::vector<ProtectedFile> files;
    if (!options.scriptPath.empty())
        if (auto id = IdentityOf(options.scriptPath))
            files.push_back({*id, "the script file"});
    const std::string dataDir = DataDirectory(options);
    if (dataDir.empty())
        return files;
    // The data directory holds a handful of files; the bound keeps a mistaken --data-dir (a home
    // directory) from turning the start into a disk scan.
    constexpr int MaxEntries = 10000;
    int seen = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dataDir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (++seen > MaxEntries)
            break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        if (auto id = IdentityOf(it->path().string()))
            files.push_back({*id, fmt::format("the file \"{}\" of the data directory, which holds the saves", it->path().string())});
    }
    return files;
}

// The simulated clock runs far ahead of the wall clock, but a web request answers in real time
// and its time-outs are counted on the game's clock. While one is out, frames wait for the wall
// clock to catch up, so a 15 s limit lasts 15 s; with nothing out the session runs at full speed.
class OutsideOperationPacer {
public:
    void AfterFrame(double gameNow)
    {
        if (PendingOperations::Count() == 0) {
            paced = false;
            return;
        }
        const auto wallNow = std::chrono::steady_clock::now();
        if (!paced) {
            paced = true;
            wallStart = wallNow;
            gameStart = gameNow;
            return;
        }
        const double ahead = (gameNow - gameStart) - std::chrono::duration<double>(wallNow - wallStart).count();
        if (ahead > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    }

private:
    bool paced = false;
    std::chrono::steady_clock::time_point wallStart;
    double gameStart = 0.0;
};

// A write queued on the save worker is reported a fixed number of frames after the frame that
// queued it, and joined then (it has normally long reached the disk): where "save_written" falls
// on the simulated clock does not depend on the disk's speed, and no frame waits for the disk.
class SaveReportPacer {
public:
    explicit SaveReportPacer(int delayFrames) : queuedAt(static_cast<std::size_t>(std::max(delayFrames, 1)), 0) {}

    void AfterFrame()
    {
        SaveController* save = SaveController::Instance();
        if (!save)
            return;
        SaveManager& manager = save->Manager();
        if (save != controller) {
            controller = save;
            std::fill(queuedAt.begin(), queuedAt.end(), 0);
        }
        manager.HoldReports(true);
        // The slot holds the last write queued by the end of the frame `delay` frames ago.
        std::uint64_t& slot = queuedAt[frame++ % queuedAt.size()];
        if (slot != 0)
            manager.ReportWritesUpTo(slot);
        slot = manager.LastQueuedWrite();
    }

    // Every write queued so far, at once (before a balance line of the event log).
    static void ReportAll()
    {
        if (SaveController* save = SaveController::Instance())
            save->Manager().WaitForWrites();
    }

private:
    std::vector<std::uint64_t> queuedAt; // a ring over the last `delay` frames
    std::uint64_t frame = 0;
    const SaveController* controller = nullptr;
};

// Game time from a write's queueing to its report: at several thousand times real time still
// more than a durable write takes on a slow disk (tens of milliseconds).
constexpr double SaveReportDelay = 30.0; // s

std::string RunLine(const PlayedRun& run)
{
    std::string what;
    if (run.restarted)
        what = fmt::format("restarted, reward {} coins", run.reward);
    else
        what = fmt::format("{:.1f} m, reward {} coins", run.distance, run.reward);
    return fmt::format("run {}: {}{}, {} coins picked up, best {:.1f} m{}, wallet {} coins, {} gems", run.number, what,
                       run.doubled ? " (doubled)" : run.pending ? " (saved, paid out at quit)" : "", run.coinsPickedUp, run.bestDistance, run.levelCompleted ? ", level complete" : "",
                       CurrencyController::Get(CurrencyType::Coins), CurrencyController::Get(CurrencyType::Gems));
}

// Writes the save on this thread; false when the default file did not reach the disk.
bool SaveNow()
{
    SaveController* save = SaveController::Instance();
    if (!save)
        return false;
    SaveManager& manager = save->Manager();
    manager.WaitForWrites();
    bool written = false;
    const int owner = 0;
    manager.OnFileWritten.Add([&](const std::string& name) { written = written || name == manager.DefaultFileName(); }, &owner);
    SaveController::Save(true, false);
    manager.OnFileWritten.RemoveAll(&owner);
    return written;
}

// A script may end right after a press that sets something going: a continued result page on its
// way to the start screen, an interstitial. Let those finish, as a person would before closing the
// game. The reward itself is in the save from the moment it was decided; its coins need not land.
void SettleAfterScript(UiDriver& driver)
{
    constexpr double SettleLimit = 30.0; // s of game time
    driver.WaitUntil(SettleLimit, [&] {
        const auto* provider = dynamic_cast<const TestAdvertisingProvider*>(Advertising::Provider());
        if (provider && provider->IsShowing())
            return false;
        for (UIResultPageBase* page : {static_cast<UIResultPageBase*>(driver.FindPage<UIRunResult>()),
                                       static_cast<UIResultPageBase*>(driver.FindPage<UILevelComplete>())})
            if (page && page->IsPageDisplayed() && page->IsContinued())
                return false;
        return true;
    });
}

} // namespace

bool LoadScriptOption(const RunOptions& options, std::optional<Script>& script)
{
    if (options.scriptPath.empty())
        return true;
    std::string error;
    script = Script::Load(options.scriptPath, error);
    if (!script)
        std::fprintf(stderr, "kestova: %s\n", error.c_str());
    return script.has_value();
}

bool OpenEventLog(const RunOptions& options, EventLog& events)
{
    if (options.eventsPath.empty())
        return true;
    std::string error = EventLogPathProblem(options);
    if (!error.empty() || !events.Open(options.eventsPath, error, FilesTheEventLogMustNotBe(options))) {
        std::fprintf(stderr, "kestova: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<GameContent> StartSession(const RunOptions& options)
{
    LogManager::SetEnabled(options.verbose);
    Debug::SetInfoEnabled(options.verbose);
    if (!options.dataDir.empty())
        PersistentData::SetPath(options.dataDir);
    if (options.offline)
        NetworkCheck::SetOffline(true); // it says so on standard error itself
    if (!options.customId.empty())
        User::SetCustomId(options.customId);
    try {
        auto content = GameContent::Load(options.contentDir.empty() ? GameContent::DefaultDirectory() : options.contentDir);
        if (!options.cloudUrl.empty())
            content->cloud.baseUrl = options.cloudUrl;
        return content;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "kestova: cannot start: %s\n", e.what());
        return nullptr;
    }
}

int RunHeadless(const RunOptions& options)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    auto wallSeconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(); };

    // Everything the user gave us is checked before the game starts.
    std::optional<Script> script;
    if (!LoadScriptOption(options, script))
        return 2;
    EventLog events;
    if (!OpenEventLog(options, events))
        return 2;

    std::unique_ptr<GameContent> content = StartSession(options);
    if (!content)
        return 1;

    // The player is told about saves that cannot be read or written; headless, on standard error.
    const int storageNotices = StorageNotices::Subscribe([](const std::string& m) { std::fprintf(stderr, "kestova: %s\n", m.c_str()); });
    struct Unsubscribe {
        int id;
        ~Unsubscribe() { StorageNotices::Unsubscribe(id); }
    } unsubscribe{storageNotices};

    // The wall clock follows the simulated one: what lasts ten minutes (a pre-run modifier) lasts
    // ten minutes of game time, however fast the machine runs them. Back to the system clock at
    // the end, after the engine's teardown has written the last save.
    const double unixStart = std::isnan(options.unixTime) ? UnixClock::NowSeconds() : options.unixTime;
    struct ClockReset {
        ~ClockReset() { UnixClock::ResetSource(); }
    } clockReset;
    Engine engine;
    UnixClock::SetSource([unixStart, &engine] { return unixStart + engine.unscaledTime; });
    options.screen.Apply();
    // Nothing in a headless session reads the terrain tracks' texels back: they are not drawn.
    Graphics::SetCpuRasterization(false);
    SceneManager& scenes = engine.Scenes();
    scenes.SetBuildList(content->BuildList());
    scenes.sceneLoaded.Add([&](Scene& scene, LoadSceneMode) {
        Say(fmt::format("[{:7.3f} s] scene \"{}\" (build index {}) loaded", engine.unscaledTime, scene.GetName(), scene.GetBuildIndex()));
    });

    UiDriver driver(engine, options.frameDt);
    OutsideOperationPacer pacer;
    driver.AddFrameObserver([&] { pacer.AfterFrame(engine.unscaledTime); });
    SaveReportPacer saveReports(static_cast<int>(std::ceil(SaveReportDelay / options.frameDt - 1e-6)));
    driver.AddFrameObserver([&] { saveReports.AfterFrame(); });
    // The log's reader takes a "save_written" line for the balance written where it stands.
    events.SetBeforeBalanceLine(&SaveReportPacer::ReportAll);
    driver.AddFrameObserver([&] { events.Follow(); });
    // A log that stopped reaching its file (a full disk) is said once, when it happens.
    bool eventsFailureSaid = false;
    auto sayEventsFailure = [&] {
        if (eventsFailureSaid || events.WriteError().empty())
            return;
        eventsFailureSaid = true;
        std::fprintf(stderr, "kestova: cannot write the event log \"%s\": %s; it ends before this point\n", options.eventsPath.c_str(),
                     events.WriteError().c_str());
    };
    driver.AddFrameObserver(sayEventsFailure);
    int earned = 0, played = 0;
    float best = 0.0f;
    RunTracker tracker([&](const PlayedRun& run) {
        ++played;
        earned += run.reward;
        best = std::max(best, run.bestDistance);
        Say(fmt::format("[{:7.3f} s] {}", engine.unscaledTime, RunLine(run)));
    });
    driver.AddFrameObserver([&] { tracker.Follow(); });

    const int runs = script ? 0 : (options.runs >= 0 ? options.runs : (options.seconds > 0.0 ? 0 : 3));
    Say(fmt::format("kestova: headless session, frame time {:.4f} s, data in {}", options.frameDt, PersistentData::Path()));
    events.Write("session_started", {{"mode", script ? "script" : "autoplayer"},
                                     {"seed", options.seed},
                                     {"runs", runs},
                                     {"script", options.scriptPath},
                                     {"data_dir", PersistentData::Path()}});
    scenes.LoadScene(0);

    bool ready = false;
    LoadingScreenWatcher watcher;
    const double limit = options.seconds > 0.0 ? options.seconds : options.startupLimit;
    while (engine.unscaledTime < limit - 1e-9 && !engine.quitRequested) {
        driver.Step();
        if (!ready)
            watcher.Poll(engine.unscaledTime);
        Scene* active = scenes.GetActiveScene();
        const bool gameReady = active && active->GetName() == GameContent::SCENE_GAME && !GameLoading::IsActive() && !GameLoading::Live();
        if (gameReady && !ready) {
            ready = true;
            std::string names;
            for (const auto& m : content->initSettings->Modules())
                names += (names.empty() ? "" : ", ") + (m ? m->ModuleName() : std::string("(empty slot)"));
            Say(fmt::format("[{:7.3f} s] start-up complete: modules {}", engine.unscaledTime, names));
            // The screen services the pre-initialisers of the start-up object created.
            ISystemMessage* messages = SystemMessage::Instance();
            IOverlayPanel* panel = Overlay::Panel();
            Say(fmt::format("[{:7.3f} s] screen services: system messages {}, overlay panel {}", engine.unscaledTime,
                            ServicePlace(messages, dynamic_cast<const Component*>(messages)),
                            ServicePlace(panel, dynamic_cast<const Component*>(panel))));
            Say(fmt::format("[{:7.3f} s] target frame rate {}, sleep timeout {}", engine.unscaledTime, Application::targetFrameRate(),
                            Display::sleepTimeout()));
            if (CurrencyController::IsInitialized())
                Say(fmt::format("[{:7.3f} s] wallet: {} coins, {} gems", engine.unscaledTime,
                                CurrencyController::Get(CurrencyType::Coins), CurrencyController::Get(CurrencyType::Gems)));
            Say(fmt::format("[{:7.3f} s] game scene ready after {} frames", engine.unscaledTime, engine.frameCount));
            // The rewarded videos and interstitials of the result pages need a provider; the
            // placeholder stands in for an ad network unless the game installed one of its own.
            if (!Advertising::Provider())
                Advertising::SetProvider(std::make_shared<TestAdvertisingProvider>());
            if (options.seconds <= 0.0)
                break;
        }
    }
    // The session ends as a phone app is closed: it goes to the background (which writes what is
    // unsaved), then quits; the engine's teardown finishes the queued writes.
    auto finish = [&](int code) {
        // An incomplete log is a failed session: whoever reads it would take it for the whole.
        if (code == 0 && !events.WriteError().empty())
            code = 1;
        events.Write("session_ended", {{"runs", played},
                                       {"earned", earned},
                                       {"coins", CurrencyController::IsInitialized() ? CurrencyController::Get(CurrencyType::Coins) : 0},
                                       {"gems", CurrencyController::IsInitialized() ? CurrencyController::Get(CurrencyType::Gems) : 0},
                                       {"exit_code", code}});
        sayEventsFailure();
        if (code == 0 && !events.WriteError().empty())
            code = 1;
        events.Detach();
        tracker.Detach();
        engine.SetApplicationPause(true);
        // An app sent to the background still finishes the cloud upload it has just started;
        // each request ends within its own time-out.
        Platform::HttpClient::WaitForAll();
        engine.NotifyQuit();
        if (options.stats) {
            const double wall = wallSeconds();
            const double cpu = ProcessCpuSeconds() - cpuStart;
            Say(fmt::format("stats: wall {:.3f} s, {} run{}, {:.3f} s wall per run, game/wall {:.1f}, cpu {:.3f} s, game/cpu {:.1f}, peak memory {:.1f} MB",
                            wall, played, played == 1 ? "" : "s", played > 0 ? wall / played : 0.0,
                            wall > 0.0 ? engine.unscaledTime / wall : 0.0, cpu, cpu > 0.0 ? engine.unscaledTime / cpu : 0.0, PeakMemoryMb()));
        }
        return code;
    };
    if (!ready && options.seconds <= 0.0) {
        std::fprintf(stderr, "kestova: the start did not reach the \"%s\" scene within %.1f s of game time\n", GameContent::SCENE_GAME, limit);
        return finish(1);
    }
    if (!ready)
        Say(fmt::format("[{:7.3f} s] the game scene is not ready yet", engine.unscaledTime));
    const bool wantsPlay = script || runs > 0;
    if (ready && wantsPlay && !GameController::Instance())
        Say(fmt::format("[{:7.3f} s] the game scene has no game controller: nothing to play", engine.unscaledTime));
    if (ready && wantsPlay && GameController::Instance()) {
        Random::InitState(options.seed);
        std::string error;
        bool ok = true;
        if (script) {
            ScriptPlayer player(driver, *script);
            ok = player.Play(error);
            if (ok)
                SettleAfterScript(driver);
            tracker.Close();
        } else {
            AutoplayerSettings play;
            play.steer = options.steer;
            Autoplayer autoplayer(driver, options.seed, play);
            for (int i = 1; i <= runs && ok; ++i) {
                ok = autoplayer.PlayAttempt(i, error);
                tracker.Close();
            }
        }
        const int purchases = tracker.Purchases(), doublings = tracker.Doublings();
        Say(fmt::format("[{:7.3f} s] session: {} run{}, {} coins earned, {} upgrade{} bought, {} reward{} doubled, best {:.1f} m, wallet {} coins, {} gems",
                        engine.unscaledTime, played, played == 1 ? "" : "s", earned, purchases, purchases == 1 ? "" : "s", doublings,
                        doublings == 1 ? "" : "s", best, CurrencyController::Get(CurrencyType::Coins),
                        CurrencyController::Get(CurrencyType::Gems)));
        // What was won so far is kept, also when the session got stuck.
        const bool saved = SaveNow();
        if (!ok) {
            std::fprintf(stderr, "kestova: %s\n", error.c_str());
            return finish(1);
        }
        if (!saved) {
            std::fprintf(stderr, "kestova: the save could not be written to %s\n", PersistentData::Path().c_str());
            return finish(1);
        }
    }
    const int code = finish(0);
    Say(fmt::format("kestova: session ended after {:.3f} s of game time", engine.unscaledTime));
    return code;
}

} // namespace Kestova
