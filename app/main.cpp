// kestova: the game. On a machine without a display it runs a headless session.
#include <cmath>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HeadlessRunner.h"

int main(int argc, char** argv)
{
    Kestova::RunOptions options;
    CLI::App app{"Kestova: launch a vehicle down a course, collect, upgrade, go further.", "kestova"};
    app.add_flag("--headless", options.headless, "Run without a window (the only mode on machines without a display)");
    app.add_option("--data-dir", options.dataDir, "Directory for saves and preferences")->type_name("DIR");
    app.add_option("--content-dir", options.contentDir, "Directory of the authored content")->type_name("DIR")->check(CLI::ExistingDirectory);
    app.add_option("--seconds", options.seconds, "Game time to run (default: until the game scene is ready)")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    app.add_option("--frame-dt", options.frameDt, "Frame time of the simulated clock")->type_name("S")->check(CLI::Range(1e-4, 1.0));
    auto* runs = app.add_option("--runs", options.runs, "Attempts the autoplayer plays once the game is ready (default 3, none with --seconds)")
                     ->type_name("N")
                     ->check(CLI::Range(0, 100000));
    auto* script = app.add_option("--script", options.scriptPath, "Play the scripted input of FILE instead of the autoplayer (docs/script.md)")
                       ->type_name("FILE");
    script->excludes(runs);
    script->excludes(app.get_option("--seconds"));
    app.add_option("--events", options.eventsPath, "Write every game event to FILE, one JSON object per line (docs/events.md)")
        ->type_name("FILE");
    app.add_flag("--stats", options.stats, "At the end, print wall time, wall time per run, game time / wall time and peak memory");
    app.add_option("--seed", options.seed, "Seed of the played attempts' variety")->type_name("N");
    app.add_flag("--verbose", options.verbose, "Write the game's log to standard error");
    app.add_flag("--offline", options.offline, "Skip the connection check (for machines without internet)");
    app.add_flag("!--no-steer", options.steer, "The autoplayer keeps its hands off the stick (to compare with steered runs)");
    std::string screen, safeArea;
    app.add_option("--screen", screen, "Screen size in pixels (default 1080x1920)")->type_name("WxH");
    app.add_option("--safe-area", safeArea, "Safe area in pixels, origin bottom-left (default: the whole screen)")
        ->type_name("X,Y,W,H");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "kestova: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    std::string error;
    // The range checks let a NaN through (every comparison with it is false).
    if (!std::isfinite(options.frameDt))
        error = "--frame-dt: expected a number of seconds, got nan";
    else if (!std::isfinite(options.seconds))
        error = "--seconds: expected a number of seconds, got nan";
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
    return Kestova::RunHeadless(options);
}
