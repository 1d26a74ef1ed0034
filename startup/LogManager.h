#pragma once
// The game's logging facade. Silent in the shipped configuration (callers still compose their
// messages); --verbose switches it on, to standard error. Tests capture it with LogManager::Capture.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Object;
}

namespace Kestova {

enum class LogCategory { Game = 0, Systems = 1, Services = 2, Checkpoint = 3 };
enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string message;
    LogCategory category;
};

class LogManager {
public:
    static void Log(std::string_view message, LogCategory category = LogCategory::Game);
    static void LogWarning(std::string_view message, LogCategory category = LogCategory::Game);
    static void LogError(std::string_view message, LogCategory category = LogCategory::Game);

    static void SetEnabled(bool enabled);
    static bool Enabled();

    // While alive, records every facade message (whether or not output is enabled).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogRecord>& Records() const { return records; }
        bool Contains(LogLevel level, std::string_view message) const;
        int Count(LogLevel level, std::string_view message) const;
        int Count(LogLevel level) const;
        std::vector<std::string> Messages() const;

    private:
        friend class LogManager;
        std::vector<LogRecord> records;
        Capture* previous = nullptr;
    };

private:
    static void Write(LogLevel level, std::string_view message, LogCategory category);
};

class Checkpoint {
public:
    static void Log(std::string_view label);
    static void Log(std::string_view label, const Platform::Object* context);
};

} // namespace Kestova
