#pragma once
// The engine log. Errors and warnings always reach standard error; plain messages only when
// verbose output is on. Tests capture everything with LogCapture and assert on exact texts.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogType { Info, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
};

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
// Plain messages are silent unless switched on (the --verbose flag).
void SetInfoEnabled(bool enabled);
bool InfoEnabled();
} // namespace Debug

// While alive, records every engine-log entry and keeps it off standard error. Nests: the
// innermost capture receives the entries.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    bool Contains(LogType type, std::string_view message) const;
    int Count(LogType type, std::string_view message) const;
    int Count(LogType type) const;
    void Clear() { entries.clear(); }

private:
    friend void Emit(LogType, std::string_view);
    std::vector<LogEntry> entries;
    LogCapture* previous = nullptr;
};

void Emit(LogType type, std::string_view message);

} // namespace Platform
