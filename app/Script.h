#pragma once
// The scripted-input format: one command per line, '#' starts a comment, blank lines are skipped.
// Positions are screen pixels with the origin at the bottom-left; durations are game seconds.
// docs/script.md describes every command.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Kestova {

struct ScriptCommand {
    enum class Kind { Tap, Drag, Down, Move, Up, Press, Wait, WaitPage };
    Kind kind = Kind::Wait;
    int line = 0;                       // 1-based line in the file
    Platform::Vector2 from{0.0f, 0.0f}; // tap, drag start, down, move target
    Platform::Vector2 to{0.0f, 0.0f};   // drag end
    double seconds = 0.0;               // drag/move duration, wait time, wait-page timeout
    std::string text;                   // press: object path; wait-page: page object name
};

struct Script {
    static constexpr double DefaultDragSeconds = 0.3;      // s, drag without a duration
    static constexpr double DefaultMoveSeconds = 0.0;      // s, move without a duration: one step
    static constexpr double DefaultWaitPageTimeout = 60.0; // s of game time
    static constexpr double MaxSeconds = 3600.0;           // s, longest duration or time-out a command takes
    static constexpr double MaxCoordinate = 1.0e6;         // px, farthest a position may lie off the origin
    static constexpr std::size_t MaxFileBytes = 1u << 20;  // a script is typed by hand: 1 MiB is far more than any needs

    std::string fileName; // as given, for messages
    std::vector<ScriptCommand> commands;

    // Parses `source`; on failure returns nothing and sets `error` to "file:line: message".
    static std::optional<Script> Parse(std::string_view source, const std::string& fileName, std::string& error);
    // Reads and parses the file; an unreadable file, one that is not a regular file (a FIFO, a
    // device) or one over MaxFileBytes is an error too.
    static std::optional<Script> Load(const std::string& path, std::string& error);
};

// The text with control characters, C1 controls and bytes that are not UTF-8 written as \xNN
// or \uNNNN, so a message quoting a file cannot drive the terminal it is printed on.
std::string EscapeControls(std::string_view text);

// "tap", "drag", ... for messages.
std::string_view ScriptCommandName(ScriptCommand::Kind kind);

} // namespace Kestova
