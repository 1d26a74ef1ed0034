/*
 * Routes log messages either to a capture or to standard error. The level-specific methods and
 * Checkpoint all end in Write, which looks first for an active capture and then at the enabled
 * flag. Captures form a chain through their previous pointers, with the newest one receiving the
 * messages.
 */
#include "startup/LogManager.h"

#include <cstdio>

#include "platform/core/Object.h"

namespace Kestova {

namespace {
bool enabled = false;
// The innermost live capture, or null when there is none.
LogManager::Capture* capture = nullptr;

const char* CategoryName(LogCategory c)
{
    switch (c) {
    case LogCategory::Game: return "Game";
    case LogCategory::Systems: return "Systems";
    case LogCategory::Services: return "Services";
    case LogCategory::Checkpoint: return "Checkpoint";
    }
    return "?";
}
} // namespace

void LogManager::Log(std::string_view message, LogCategory category) { Write(LogLevel::Info, message, category); }
void LogManager::LogWarning(std::string_view message, LogCategory category) { Write(LogLevel::Warning, message, category); }
void LogManager::LogError(std::string_view message, LogCategory category) { Write(LogLevel::Error, message, category); }
void LogManager::SetEnabled(bool value) { enabled = value; }
bool LogManager::Enabled() { return enabled; }

void LogManager::Write(LogLevel level, std::string_view message, LogCategory category)
{
    // Tested before the enabled flag, so a capture records even when output is off. Captured
    // messages are not printed, and outer captures don't see them.
    if (capture) {
        capture->records.push_back({level, std::string(message), category});
        return;
    }
    if (!enabled)
        return;
    const char* levelName = level == LogLevel::Error ? " error" : level == LogLevel::Warning ? " warning" : "";
    // A Systems warning prints as "[Systems warning] text". The explicit length is needed because
    // a string_view need not end in a null character.
    std::fprintf(stderr, "[%s%s] %.*s\n", CategoryName(category), levelName, static_cast<int>(message.size()), message.data());
}

// Captures must be destroyed in reverse order of creation, since each destructor restores the one
// that was active before it.
LogManager::Capture::Capture() : previous(capture) { capture = this; }
LogManager::Capture::~Capture() { capture = previous; }

bool LogManager::Capture::Contains(LogLevel level, std::string_view message) const { return Count(level, message) > 0; }

int LogManager::Capture::Count(LogLevel level, std::string_view message) const
{
    int n = 0;
    // Counts exact matches of the whole message, not substrings.
    for (const auto& r : records)
        n += (r.level == level && r.message == message) ? 1 : 0;
    return n;
}

int LogManager::Capture::Count(LogLevel level) const
{
    int n = 0;
    for (const auto& r : records)
        n += r.level == level ? 1 : 0;
    return n;
}

std::vector<std::string> LogManager::Capture::Messages() const
{
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r.message);
    return out;
}

void Checkpoint::Log(std::string_view label) { LogManager::Log(label, LogCategory::Checkpoint); }

void Checkpoint::Log(std::string_view label, const Platform::Object* context)
{
    if (!context) {
        Log(label);
        return;
    }
    // Label "Spawn" with an object named "Door" logs "Spawn (Door)".
    std::string text(label);
    text += " (";
    text += context->GetName();
    text += ")";
    LogManager::Log(text, LogCategory::Checkpoint);
}

} // namespace Kestova
