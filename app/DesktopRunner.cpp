/*
 * Runs a windowed session from its options to its exit code. RunWindow builds the session, the
 * window, the engine and a Frontend over them, then produces frames in one of two ways: a UiDriver
 * whose frame observer polls and presents, or a loop of its own that polls, updates the controls,
 * ticks the engine and presents. Both ways call onReady each frame, which attaches the event log
 * and notes when the game scene is up. Frontend keeps references to the window, the engine and
 * both option structs, so they must outlive it. Shutdown pauses, waits for the network, quits and
 * then waits for the save files.
 */
#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/Autoplayer.h"
#include "app/DesktopControls.h"
#include "app/EventLog.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/UiDriver.h"
#include "content/GameContent.h"
#include "game/flow/GameController.h"
#include "persistence/SaveController.h"
#include "persistence/SaveManager.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/PointerInput.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/io/PersistentData.h"
#include "platform/io/UnixClock.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/math/Random.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/EventSystem.h"
#include "startup/GameLoading.h"
#include "startup/LogManager.h"
#include "startup/network/NetworkCheck.h"
#ifdef KESTOVA_HAS_AUDIO
#include "platform/core/Transform.h"
#include "platform/desktop/audio/device/AudioOutput.h"
#include "platform/render/Camera.h"
#endif

namespace Kestova {

using namespace Platform;

bool CanOpenWindow(std::string& why)
{
    return DesktopWindow::DisplayAvailable(why);
}

namespace {

// The window, its renderers and what the player does with it.
class Frontend {
public:
    // The rumble callback captures the window by reference, so the window has to outlive the
    // controls as well as the renderers.
    Frontend(DesktopWindow& window, Engine& engine, const DesktopOptions& options, const ScreenOptions& screen)
        : window(window), engine(engine), options(options), screen(screen),
          controls([&window](float low, float high, int ms) { window.Rumble(low, high, ms); })
    {
    }

    // Must succeed before the first Draw. If the scene renderer fails, the canvas renderer is not
    // tried, so `error` keeps the first failure.
    bool Init(std::string& error) { return scene.Init(error) && canvas.Init(error); }

    // Draws the engine's current state into the back buffer.
    void Draw()
    {
        RenderStats stats;
        const auto started = std::chrono::steady_clock::now();
        // The scene goes first and the canvas second, so the UI lands on top of the world. Both
        // fill the same stats object.
        scene.Render(window.width(), window.height(), stats);
        canvas.Render(window.width(), window.height(), stats);
        // Time spent in the two Render calls on the CPU side; the GPU may still be working on the
        // frame when it is taken.
        stats.submitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        last = stats;
        ++frames;
        // Once a second the title shows the frame rate and the draw calls, for designers.
        ++titleFrames;
        const auto now = std::chrono::steady_clock::now();
        const double since = std::chrono::duration<double>(now - titleSince).count();
        // The rate divides by the time really elapsed: 90 frames over 1.5 s show as 60 fps. The
        // draw calls and the submit time are those of the latest frame, not averages.
        if (since >= 1.0) {
            window.SetTitle(fmt::format("Kestova - {:.0f} fps, {} draw calls, {:.2f} ms submit", titleFrames / since, stats.drawCalls,
                                        stats.submitMs));
            titleSince = now;
            titleFrames = 0;
        }
        // Totals for Summary, which divides them by `frames`.
        drawCallSum += stats.drawCalls;
        submitSum += stats.submitMs;
        maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
    }

    // One frame on the screen, with the series' picture when one is due.
    bool Present(std::string& error)
    {
        Draw();
        // `nextShot` starts at 0, so the first presented frame is the first picture. The 1e-9 s of
        // slack accepts a frame whose summed time lands a hair below the mark.
        if (options.screenshotEvery > 0.0 && engine.unscaledTime + 1e-9 >= nextShot) {
            const std::string path = fmt::format("{}/shot-{:04d}-{:07.2f}s.png", options.screenshotDir, shots++, engine.unscaledTime);
            // A failed picture of the series returns before the swap, so this frame is not shown,
            // and the caller turns the failure into exit code 1.
            if (!WritePng(ReadFramebuffer(window.width(), window.height()), path, error))
                return false;
            // Advanced by the interval rather than set from the current time, so lateness does not
            // add up: with 0.5 s, a picture taken at 0.51 s is still followed by one due at 1.0 s.
            // At most one picture is taken per frame.
            nextShot += options.screenshotEvery;
        }
        // The F12 picture goes to the working directory. Its failure is dropped, so unlike the
        // series it cannot end the session.
        if (wantsShot) {
            wantsShot = false;
            std::string ignored;
            const std::string path = fmt::format("kestova-{}.png", engine.frameCount);
            if (WritePng(ReadFramebuffer(window.width(), window.height()), path, ignored))
                std::fprintf(stderr, "kestova: screenshot %s\n", path.c_str());
        }
        // Swapped last because both pictures above read the back buffer, whose contents are
        // undefined after a swap.
        window.Swap();
        return true;
    }

    // Window events; `playerInput` false while a script or the autoplayer plays.
    void Poll(bool playerInput)
    {
        // Clearing keeps the vector's capacity, so polling need not allocate again each frame.
        events.clear();
        window.PollEvents(events);
        EventSystem* es = EventSystem::EnsureCurrent();
        for (const InputEvent& e : events) {
            switch (e.kind) {
            case InputEvent::Kind::Quit:
                quit = true;
                // The real-clock loop tests this flag at the top of each pass, so the frame in
                // which the window is closed is still ticked and presented.
                engine.quitRequested = true;
                break;
            case InputEvent::Kind::Resized:
                screen.ApplyToWindow(e.width, e.height);
                break;
            case InputEvent::Kind::FocusLost:
                // Fingers are lifted before the game hears of the lost focus. A key or button let
                // go while another window has the focus may not be reported here, and its finger
                // would stay down.
                pointers.ReleaseAll(*es);
                controls.ReleaseAll();
                engine.SetApplicationFocus(false);
                break;
            case InputEvent::Kind::FocusGained:
                engine.SetApplicationFocus(true);
                break;
            case InputEvent::Kind::Minimized:
                minimised = true;
                engine.SetApplicationPause(true);
                break;
            case InputEvent::Kind::Restored:
                // The flag keeps the pause calls paired: a Restored event without a Minimized
                // before it does not resume an application that was not paused.
                if (minimised) {
                    minimised = false;
                    engine.SetApplicationPause(false);
                }
                break;
            case InputEvent::Kind::KeyDown:
                // Tested ahead of `playerInput`, so a picture can also be taken while a script
                // plays. The key is used up here and does not reach the game.
                if (e.key == InputKey::F12) {
                    wantsShot = true;
                    break;
                }
                [[fallthrough]];
            default:
                // Only input for the game is dropped while a script or the autoplayer plays;
                // closing, resizing, focus and minimising above still work.
                if (!playerInput)
                    break;
                // The pointer gets the first say, and the controls see just the events it did not
                // take.
                if (!pointers.Handle(e, *es))
                    controls.Handle(e);
                break;
            }
        }
    }

    std::string Summary() const
    {
        // Guards the divisions below when the session ends before a frame was drawn.
        if (frames == 0)
            return "no frame drawn";
        return fmt::format("{} frames, draw calls {:.1f} per frame (max {}), CPU submit {:.3f} ms per frame, {}", frames,
                           static_cast<double>(drawCallSum) / static_cast<double>(frames), maxDrawCalls,
                           submitSum / static_cast<double>(frames), window.Describe());
    }

    DesktopWindow& window;
    Engine& engine;
    const DesktopOptions& options;
    const ScreenOptions& screen;
    SceneRenderer scene;
    CanvasRenderer canvas;
    PointerInput pointers;
    DesktopControls controls;
    std::vector<InputEvent> events;
    RenderStats last;
    bool quit = false, minimised = false, wantsShot = false;
    double nextShot = 0.0;
    int shots = 0;
    long long frames = 0, drawCallSum = 0;
    int maxDrawCalls = 0;
    double submitSum = 0.0;
    std::chrono::steady_clock::time_point titleSince = std::chrono::steady_clock::now();
    int titleFrames = 0;
};

bool GameReady(Engine& engine)
{
    // The scene's name alone is not enough: the loading must be neither active nor live. No active
    // scene counts as not ready.
    Scene* active = engine.Scenes().GetActiveScene();
    return active && active->GetName() == GameContent::SCENE_GAME && !GameLoading::IsActive() && !GameLoading::Live();
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // Flushed per line because stdout is fully buffered when it goes to a pipe or a file, and a
    // reader there would see the line late.
    std::fflush(stdout);
}

} // namespace

// The script and the event log are opened first, so a bad one returns 2 before a session or window
// exists. Later failures give 1. Once frames are running, a failure sets `code` and still goes
// through the shutdown below.
int RunWindow(const RunOptions& options, const DesktopOptions& desktop)
{
    // A player at a desktop follows the privacy and terms links in their own browser.
    Platform::UrlOpener::SetMode(Platform::UrlOpener::Mode::SystemBrowser);
    std::optional<Script> script;
    if (!LoadScriptOption(options, script))
        return 2;
    EventLog events;
    if (!OpenEventLog(options, events))
        return 2;
    std::unique_ptr<GameContent> content = StartSession(options);
    if (!content)
        return 1;

    WindowOptions wo;
    wo.width = desktop.width;
    wo.height = desktop.height;
    wo.fullscreen = desktop.fullscreen;
    wo.vsync = desktop.vsync;
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "kestova: %s (kestova --headless plays without a window)\n", error.c_str());
        return 1;
    }

    // Played for the player: the simulated clock at a fixed frame time, as headless; played by
    // the player: the real clock.
    const bool driven = script.has_value() || desktop.runsGiven;
    // Stays null for a driven session, whose frame time comes from `options.frameDt` through the
    // UiDriver.
    std::unique_ptr<IClock> clock;
    if (!driven)
        clock = std::make_unique<SteadyClock>();
    // A driven session's wall clock runs with its simulated one, as headless; so does one given
    // --unix-time. A player's runs on the system clock.
    struct ClockReset {
        // Locals are destroyed in reverse order, so this runs after the engine's destructor, on
        // early returns too. Without it the source set below would stay behind holding a reference
        // to a dead engine.
        ~ClockReset() { UnixClock::ResetSource(); }
    } clockReset;
    // NaN means that no --unix-time was given; the session then starts from the present time.
    const double unixStart = std::isnan(options.unixTime) ? UnixClock::NowSeconds() : options.unixTime;
    Engine engine({}, std::move(clock));
    if (driven || !std::isnan(options.unixTime)) {
        // Subtracting the engine's time makes the clock read `unixStart` at this moment: from a
        // start of 1000 with the engine at 0, it reads 1002.5 after 2.5 s of game time.
        const double offset = unixStart - engine.unscaledTime; // one number: the source stays small enough not to allocate
        UnixClock::SetSource([offset, &engine] { return offset + engine.unscaledTime; });
    }
    // Takes the size the window really got, which can differ from the requested one, as in
    // fullscreen. It comes before the first scene load, so the pages are laid out for that size.
    options.screen.ApplyToWindow(window->width(), window->height());
    // A rate of 0 or less counts as unknown and becomes 60/1.
    engine.refreshRate = {static_cast<std::uint32_t>(window->RefreshRate() > 0 ? window->RefreshRate() : 60), 1};
    Frontend frontend(*window, engine, desktop, options.screen);
    if (!frontend.Init(error)) {
        std::fprintf(stderr, "kestova: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
#ifdef KESTOVA_HAS_AUDIO
    // The sound device: the mixer becomes the sound service's sink; silent without a device.
    std::unique_ptr<Desktop::AudioOutput> audio = Desktop::AttachAudio();
    if (!audio->IsOpen())
        std::fprintf(stderr, "kestova: no sound: %s\n", audio->Error().c_str());
    // The listener takes the main camera's position, with its rotated +Z as forward and +Y as up.
    // Without a main camera it stays where it was.
    auto hearFromCamera = [&audio] {
        if (const Camera* camera = Camera::main()) {
            const Transform& t = camera->transform();
            audio->SetListener(t.position(), t.rotation() * Vector3{0.0f, 0.0f, 1.0f}, t.rotation() * Vector3{0.0f, 1.0f, 0.0f});
        }
    };
#else
    // Sound: the desktop audio library (platform/desktop/audio) is not in this build.
    auto hearFromCamera = [] {};
#endif
    SceneManager& scenes = engine.Scenes();
    scenes.SetBuildList(content->BuildList());
    Say(fmt::format("kestova: window session, {}, data in {}", window->Describe(), PersistentData::Path()));
    scenes.LoadScene(0);

    bool ready = false;
    // Runs once per frame in both modes. Follow comes before the early return because the log's
    // sources appear at different times, some of them during loading; `ready` lets the part below
    // it run once.
    auto onReady = [&] {
        events.Follow();
        hearFromCamera();
        if (ready || !GameReady(engine))
            return;
        ready = true;
        Say(fmt::format("[{:7.3f} s] game scene ready after {} frames", engine.unscaledTime, engine.frameCount));
        // A provider that is already set is kept.
        if (!Advertising::Provider())
            Advertising::SetProvider(std::make_shared<TestAdvertisingProvider>());
    };

    int code = 0;
    if (driven) {
        UiDriver driver(engine, options.frameDt);
        bool presentFailed = false;
        driver.AddFrameObserver([&] {
            onReady();
            frontend.Poll(false);
            // After a failed picture nothing more is presented, but polling goes on and the run
            // plays to its end; the failure becomes exit code 1 afterwards.
            if (!presentFailed && !frontend.Present(error))
                presentFailed = true;
        });
        // `ready` is set by the observer above, which runs during this wait. Closing the window
        // meanwhile is not reported as a failed start.
        driver.WaitUntil(options.startupLimit, [&] { return ready; });
        if (!ready && !engine.quitRequested) {
            std::fprintf(stderr, "kestova: the start did not reach the \"%s\" scene within %.1f s of game time\n",
                         GameContent::SCENE_GAME, options.startupLimit);
            code = 1;
        } else if (ready && GameController::Instance()) {
            // Seeded after the load, so random draws made while loading do not shift the sequence
            // the play begins with.
            Random::InitState(options.seed);
            bool ok = true;
            if (script) {
                ScriptPlayer player(driver, *script);
                ok = player.Play(error);
            } else {
                Autoplayer autoplayer(driver, options.seed);
                // A negative count means none was given and plays 3 attempts; 0 plays none.
                const int runs = options.runs >= 0 ? options.runs : 3;
                for (int i = 1; i <= runs && ok && !engine.quitRequested; ++i)
                    ok = autoplayer.PlayAttempt(i, error);
            }
            // Closing the window can cut an attempt short, so a failure after a quit request is
            // not an error.
            if (!ok && !engine.quitRequested) {
                std::fprintf(stderr, "kestova: %s\n", error.c_str());
                code = 1;
            }
        }
        if (presentFailed) {
            std::fprintf(stderr, "kestova: %s\n", error.c_str());
            code = 1;
        }
    } else {
        using ClockType = std::chrono::steady_clock;
        auto last = ClockType::now();
        while (!engine.quitRequested) {
            const auto frameStart = ClockType::now();
            frontend.Poll(true);
            if (frontend.minimised) {
                // A minimised app is paused: no frames, little CPU.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // Restarts the measurement, so the time spent minimised is left out of the first
                // frame after the restore.
                last = ClockType::now();
                continue;
            }
            // Caps a stall: after a 2 s hang the game advances 0.25 s instead of leaping ahead.
            const double dt = std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, 0.25);
            last = frameStart;
            frontend.controls.Update(dt);
            engine.Tick(dt);
            onReady();
            if (!frontend.Present(error)) {
                std::fprintf(stderr, "kestova: %s\n", error.c_str());
                code = 1;
                break;
            }
            // A limit in game time for this loop; 0 or less plays until the player quits.
            if (options.seconds > 0.0 && engine.unscaledTime >= options.seconds)
                break;
            // The screen settings' target frame rate; vsync alone paces a display at that rate.
            const int target = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            // The margin of 2 lets vsync alone pace a display that reports 61 Hz for a target of
            // 60. A 144 Hz display, or one without vsync, needs the sleep.
            if (!window->vsync() || window->RefreshRate() > target + 2) {
                // Measured from the frame's start, so the work counts: at 60 fps a frame that took
                // 10 ms sleeps about 6.7 ms, and one that ran over does not sleep.
                const auto next = frameStart + std::chrono::duration_cast<ClockType::duration>(std::chrono::duration<double>(1.0 / target));
                std::this_thread::sleep_until(next);
            }
        }
    }

    // The last frame, drawn again into the back buffer and read before it is shown.
    if (!desktop.screenshotPath.empty()) {
        // This extra Draw counts in the statistics too: after 600 presented frames the summary
        // says 601.
        frontend.Draw();
        if (!WritePng(ReadFramebuffer(window->width(), window->height()), desktop.screenshotPath, error)) {
            std::fprintf(stderr, "kestova: %s\n", error.c_str());
            code = 1;
        }
    }
    if (options.stats)
        Say("stats: " + frontend.Summary());
    // As a phone app closed: to the background (which saves and starts the cloud upload, let to
    // finish within its time-out), then quit.
    engine.SetApplicationPause(true);
    Platform::HttpClient::WaitForAll();
    // Comes before the wait for the saves, so writes started by the quit are waited for as well.
    engine.NotifyQuit();
    if (SaveController* save = SaveController::Instance())
        save->Manager().WaitForWrites();
    // Stores the engine's final time in the log, which outlives the engine and falls back on that
    // time once no engine is current.
    events.Follow();
    // A failed write does not interrupt the session, so this is where it is reported.
    if (!events.WriteError().empty()) {
        std::fprintf(stderr, "kestova: cannot write the event log \"%s\": %s; it ends before this point\n", options.eventsPath.c_str(),
                     events.WriteError().c_str());
        code = 1;
    }
    Say(fmt::format("kestova: session ended after {:.3f} s of game time", engine.unscaledTime));
    return code;
}

} // namespace Kestova
