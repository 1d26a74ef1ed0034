/*
 * Sends each message that passes the filter to one place: the innermost live LogCapture, or
 * standard error when there is none. The Debug helpers only attach a severity and call Emit.
 * Captures form a stack linked through previous, with activeCapture as its top, and logMutex
 * guards that pointer and the appending of entries.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
std::mutex logMutex;
LogCapture* activeCapture = nullptr;
bool infoEnabled = false;
} // namespace

void Emit(LogType type, std::string_view message)
{
    std::lock_guard lock(logMutex);
    // Tested before the verbosity filter, so a capture records plain messages even while
    // infoEnabled is false.
    if (activeCapture) {
        activeCapture->entries.push_back({type, std::string(message)});
        return;
    }
    if (type == LogType::Info && !infoEnabled)
        return;
    const char* prefix = type == LogType::Error ? "error: " : type == LogType::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

namespace Debug {
void Log(std::string_view message) { Emit(LogType::Info, message); }
void LogWarning(std::string_view message) { Emit(LogType::Warning, message); }
void LogError(std::string_view message) { Emit(LogType::Error, message); }
void SetInfoEnabled(bool enabled) { infoEnabled = enabled; }
bool InfoEnabled() { return infoEnabled; }
} // namespace Debug

LogCapture::LogCapture()
{
    std::lock_guard lock(logMutex);
    previous = activeCapture;
    activeCapture = this;
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(logMutex);
    // Correct only if captures end in the reverse order of their construction, as scoped objects
    // do.
    activeCapture = previous;
}

bool LogCapture::Contains(LogType type, std::string_view message) const
{
    return Count(type, message) > 0;
}

int LogCapture::Count(LogType type, std::string_view message) const
{
    int n = 0;
    for (const auto& e : entries)
        n += (e.type == type && e.message == message) ? 1 : 0;
    return n;
}

int LogCapture::Count(LogType type) const
{
    int n = 0;
    for (const auto& e : entries)
        n += e.type == type ? 1 : 0;
    return n;
}

} // namespace Platform
