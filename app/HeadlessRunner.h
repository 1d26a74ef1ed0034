#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ScreenOptions.h"

namespace Kestova {

class EventLog;
class GameContent;
struct Script;

struct RunOptions {
    static constexpr double MaxSeconds = 86400.0; // s of game time --seconds may ask for: a day, minutes of wall time

    bool headless = false;
    bool verbose = false;
    std::string dataDir;
    std::string contentDir;
    double seconds = 0.0;       // game time; 0 = until the game scene is ready
    double frameDt = 1.0 / 60.0; // s per frame of the simulated clock
    double startupLimit = 120.0; // s of game time the start may take before it counts as stuck
    Platform::ScreenOptions screen; // size and safe area of the pretend screen
    bool offline = false;           // leave the connection check out
    int runs = -1;                  // attempts to play once the game scene is ready; -1 = 3, or none with `seconds`
    unsigned seed = 0x4B657374u;    // varies the autoplayer's choices (pull, side, shop, doubling)
    std::string scriptPath;         // scripted input instead of the autoplayer
    std::string eventsPath;         // JSON-lines event log
    bool stats = false;             // wall time, game/wall ratio and peak memory at the end
    bool steer = true;              // the autoplayer steers during the run (off: hands off the stick)
    std::string cloudUrl;           // the cloud service's base URL instead of the content's
    std::string customId;           // the player's custom id (the cloud secret); empty = the local id
    // Wall-clock time at the start, in Unix seconds (NaN: the system clock's); the session's
    // Unix clock then runs with the simulated one, so modifiers run out in game time.
    double unixTime = std::numeric_limits<double>::quiet_NaN();
};

// Boots the loading scene, runs frames on a simulated clock and plays `runs` attempts on the
// selected level with the autoplayer, or the script. Returns the process exit code: 0, 1 for a
// broken content file, a session that got stuck (the save is still written), a save that could
// not be written or an event log that stopped reaching its file, 2 for an unreadable or malformed script or an event log that cannot or must not
// be written (before the game starts).
// What both sessions do first: the logs, the data directory, the connection check, the content.
// Nothing (the reason on standard error) when the content cannot be loaded.
std::unique_ptr<GameContent> StartSession(const RunOptions& options);
// Loads `--script` when given into `script`; false, the reason on standard error, when it cannot
// be read or parsed.
bool LoadScriptOption(const RunOptions& options, std::optional<Script>& script);
// Opens `--events` when given, refusing a file the session reads or writes (the reason on
// standard error); true when there is nothing to open.
bool OpenEventLog(const RunOptions& options, EventLog& events);

int RunHeadless(const RunOptions& options);

} // namespace Kestova
