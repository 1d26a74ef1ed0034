// kestova: the game. On a machine without a display it runs a headless session.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/HeadlessRunner.h"
#include "persistence/cloud/WebCloudSaveHandler.h"
#if defined(KESTOVA_HAS_DESKTOP) || defined(KESTOVA_WINDOW_PROGRAM)
// Defined for both builds that know about a window: the one that opens it in this process and the
// one that starts a separate window program. The second passes its command line on unchanged, so
// it has to accept the same options itself. Without the macro they are unknown to the parser and
// end the program with status 2.
#define KESTOVA_WINDOW_OPTIONS 1
#include "app/DesktopOptions.h"
#endif
#ifdef KESTOVA_HAS_DESKTOP
#include "app/DesktopRunner.h"
#elif defined(KESTOVA_WINDOW_PROGRAM)
#include <unistd.h>

#include <filesystem>
#endif

namespace {

// An empty value is a mistake (an unset shell variable), not "not given": it would silently mean
// the default data directory, no event log or the default seed.
const CLI::Validator NonEmpty(
    [](std::string& value) { return value.empty() ? std::string("expected a value, got an empty string") : std::string(); }, "", "NONEMPTY");

} // namespace
#include "devtools/DevPanelEnabler.h"

// Returns 0 after help, 2 for a command line it cannot use, and otherwise whatever the chosen
// runner returns. No runner starts before all the checks have passed.
int main(int argc, char** argv)
{
    Kestova::RunOptions options;
    CLI::App app{"Kestova: launch a vehicle down a course, collect, upgrade, go further.", "kestova"};
    app.add_flag("--headless", options.headless, "Run without a window (the only mode on machines without a display)");
    app.add_option("--data-dir", options.dataDir, "Directory for saves and preferences")->type_name("DIR")->check(NonEmpty);
    app.add_option("--content-dir", options.contentDir, "Directory of the authored content")->type_name("DIR")->check(CLI::ExistingDirectory);
    // The range includes 0, so PositiveNumber is joined to it to refuse a run of no length.
    app.add_option("--seconds", options.seconds, "Game time to run (default: until the game scene is ready)")
        ->type_name("S")
        ->check(CLI::PositiveNumber & CLI::Range(0.0, Kestova::RunOptions::MaxSeconds));
    app.add_option("--frame-dt", options.frameDt, "Frame time of the simulated clock")->type_name("S")->check(CLI::Range(1e-4, 1.0));
    auto* runs = app.add_option("--runs", options.runs, "Attempts the autoplayer plays once the game is ready (default 3, none with --seconds)")
                     ->type_name("N")
                     ->check(CLI::Range(0, 100000));
    auto* script = app.add_option("--script", options.scriptPath, "Play the scripted input of FILE instead of the autoplayer (docs/script.md)")
                       ->type_name("FILE")
                       ->check(NonEmpty);
    // CLI11 makes an exclusion work both ways, so the order on the command line does not matter:
    // --script with --runs or --seconds is a parse error. The options named here must already have
    // been added, because get_option throws for a name it does not know.
    script->excludes(runs);
    script->excludes(app.get_option("--seconds"));
    app.add_option("--events", options.eventsPath, "Write every game event to FILE, one JSON object per line (docs/events.md)")
        ->type_name("FILE")
        ->check(NonEmpty);
    app.add_flag("--stats", options.stats, "At the end, print wall time, wall time per run, game time / wall time and peak memory");
    app.add_option("--seed", options.seed, "Seed of the played attempts' variety")->type_name("N")->check(NonEmpty);
    app.add_flag("--verbose", options.verbose, "Write the game's log to standard error");
    app.add_flag("--offline", options.offline, "Skip the connection check (for machines without internet)");
    auto* unixTime = app.add_option("--unix-time", options.unixTime,
                   "Wall-clock time at the start, in seconds since 1970 (default: now); it then runs with the game's clock")
        ->type_name("S")
        ->check(CLI::Range(0.0, 1.0e11));
    // The leading "!" makes this a negative flag: giving --no-steer stores false in options.steer,
    // and leaving it out keeps the default.
    app.add_flag("!--no-steer", options.steer, "The autoplayer keeps its hands off the stick (to compare with steered runs)");
    std::string screen, safeArea;
    app.add_option("--screen", screen, "Screen size in pixels (default 1080x1920); in a window, the screen --safe-area is given for")->type_name("WxH")->check(NonEmpty);
    app.add_option("--safe-area", safeArea, "Safe area in pixels, origin bottom-left (default: the whole screen)")
        ->type_name("X,Y,W,H")
        ->check(NonEmpty);

    // ---- the cloud save service (docs/cloud-service.md) ----
    app.add_option("--cloud-url", options.cloudUrl, "Base URL of the cloud save service, instead of the content's")
        ->type_name("URL")
        ->check(CLI::Validator(
            [](std::string& url) {
                // For CLI11 an empty result means the value is accepted; other text becomes the
                // error message.
                return Kestova::WebCloudSaveHandler::NormalizeBaseUrl(url)
                           ? std::string()
                           : std::string("expected an http:// or https:// URL without query, fragment or user name");
            },
            "", "URL"));
    std::string userIdFile;
    // A file, not the id itself: the id is the player's cloud secret and stays out of process lists.
    app.add_option("--user-id-file", userIdFile, "Play as the custom user id written in FILE (the same id on two devices shares the cloud saves)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    // ---- end of the cloud options ----

    // ---- The window (docs/desktop.md) ----
#ifdef KESTOVA_WINDOW_OPTIONS
    Kestova::DesktopOptions desktop;
    std::string windowSize;
    std::vector<std::string> screenshotEvery;
    app.add_option("--window", windowSize, "Window size in pixels (default 540x960, resizable)")->type_name("WxH");
    app.add_flag("--fullscreen", desktop.fullscreen, "Open the window full screen");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    app.add_option("--screenshot", desktop.screenshotPath, "Write a PNG of the last frame to FILE at exit")->type_name("FILE");
    // Exactly two values are taken, so when the vector is not empty, element 0 is the interval and
    // element 1 the directory. The interval arrives as text and is converted after parsing.
    app.add_option("--screenshot-every", screenshotEvery, "Write a PNG every S seconds of game time into DIR")
        ->type_name("S DIR")
        ->expected(2);
#endif
    // ---- end of the window's options ----

    // ---- developer panel: a build made for testing shows it whatever the content says ----
    bool devPanel = false;
    // Added outside the window conditionals, so every build accepts it.
    app.add_flag("--dev", devPanel, "Show the developer panel (coins, gems, level jumps)");
    // ---- end of the developer panel option ----

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so its handler must come first; otherwise asking for
        // help would print to standard error and return 2.
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "kestova: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    // Holds the first problem found. The later checks run only while it is empty, so one message
    // is reported at a time.
    std::string error;
    // The range checks let a NaN through (every comparison with it is false).
    if (!std::isfinite(options.frameDt))
        error = "--frame-dt: expected a number of seconds, got nan";
    else if (!std::isfinite(options.seconds))
        error = "--seconds: expected a number of seconds, got nan";
    else if (unixTime->count() > 0 && !std::isfinite(options.unixTime))
        error = "--unix-time: expected a number of seconds since 1970, got nan";
    // The screen size goes in first, then the safe area, and Validate sees the two together. It
    // runs even when neither option was given.
    if (error.empty() && !screen.empty())
        error = options.screen.ParseSize(screen);
    if (error.empty() && !safeArea.empty())
        error = options.screen.ParseSafeArea(safeArea);
    if (error.empty())
        error = options.screen.Validate();
    if (!error.empty()) {
        std::fprintf(stderr, "kestova: %s\n\n%s", error.c_str(), app.help().c_str());
        return 2;
    }
    if (!userIdFile.empty()) {
        std::ifstream in(userIdFile);
        std::getline(in, options.customId);
        // A last line without a newline sets only eof, so its id is kept. An empty file sets fail
        // and eof but leaves the id empty. A failure without eof, such as a file that cannot be
        // opened, may leave the old value, so it is cleared here.
        if (!in && !in.eof())
            options.customId.clear();
        // Also true for an empty string, so an empty file, a blank first line and a failed read
        // all end here. The message names the file and does not print its content.
        if (options.customId.find_first_not_of(" \t\r") == std::string::npos) {
            std::fprintf(stderr, "kestova: --user-id-file: %s holds no user id on its first line\n\n%s", userIdFile.c_str(),
                         app.help().c_str());
            return 2;
        }
    }
    // Must come before the window branch, which may return from main or replace the process.
    Kestova::DevPanelEnabler::SetDevBuild(devPanel);
    // ---- The window or headless ----
#ifdef KESTOVA_WINDOW_OPTIONS
    if (!windowSize.empty())
        error = desktop.ParseWindowSize(windowSize);
    if (error.empty() && !screenshotEvery.empty()) {
        // strtod leaves end at the first character it did not use: "2.5" ends at the terminator
        // and passes, "2s" stops at the "s" and is refused. An empty text gives 0 and fails the
        // positive check. strtod also reads "inf" and "nan", hence the finite check.
        char* end = nullptr;
        desktop.screenshotEvery = std::strtod(screenshotEvery[0].c_str(), &end);
        desktop.screenshotDir = screenshotEvery[1];
        if (!end || *end || !std::isfinite(desktop.screenshotEvery) || desktop.screenshotEvery <= 0.0)
            error = "--screenshot-every: expected a positive number of seconds, got \"" + screenshotEvery[0] + "\"";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "kestova: %s\n\n%s", error.c_str(), app.help().c_str());
        return 2;
    }
    // The value alone cannot tell a given --runs 3 from the default of 3, so the count is passed
    // on.
    desktop.runsGiven = runs->count() > 0;
    desktop.vsync = !noVsync;
    const bool wantsPictures = !desktop.screenshotPath.empty() || desktop.screenshotEvery > 0.0;
    if (!options.headless) {
        std::string why;
#ifdef KESTOVA_HAS_DESKTOP
        if (Kestova::CanOpenWindow(why))
            return Kestova::RunWindow(options, desktop);
#else
        // This program never loads SDL or OpenGL: with a display it hands the same command line
        // to the window program beside it, so a headless session pays nothing for the window.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display.
        if ((x11 && *x11) || (wayland && *wayland)) {
            std::error_code ec;
            // The link gives the real location of this program even when argv[0] is a bare name
            // found through PATH. With the error_code overload a failure does not throw, and
            // argv[0] is used instead.
            const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
            const std::string window = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / KESTOVA_WINDOW_PROGRAM;
            // On success execv replaces this process and does not return, so the next line is
            // reached only when the start failed. The window program parses the same arguments
            // again, --dev included.
            execv(window.c_str(), argv);
            why = "cannot start " + window;
        } else {
            why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        }
#endif
        // Reached only when a window was wanted but could not be had; the session goes on headless
        // instead of failing.
        std::fprintf(stderr, "kestova: %s: running headless\n", why.c_str());
    }
    if (wantsPictures)
        std::fprintf(stderr, "kestova: screenshots need the window; none are written headless\n");
#endif
    return Kestova::RunHeadless(options);
}
