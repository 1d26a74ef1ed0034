#pragma once
// Key-value preferences ("player prefs"): strings, 32-bit integers and floats in a JSON object
// file, loaded on first access and written only by Save, atomically. A getter on a missing key,
// or on a key that holds another type, returns the default.
//
// A damaged file (not JSON, not an object, or a value that is none of the three types) is
// reported with an engine-log error naming it; the preferences then start empty, and before the
// next Save writes anything the damaged file is moved aside to "<file>.damaged" (or
// "<file>.damaged.2", ...), so what was in it is never overwritten.
#include "platform/io/IFileSystem.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <variant>

namespace Platform {

class Preferences {
public:
    static constexpr std::string_view FileName = "prefs.json";

    // Preferences kept in `filePath`, through `fileSystem` (nullptr: FileSystem::Default() at
    // the time of each access, so a test double set later is used).
    explicit Preferences(std::string filePath, IFileSystem* fileSystem = nullptr);

    // The process-wide instance, on "prefs.json" in the persistent data directory (resolved at
    // the first call: set --data-dir before).
    static Preferences& Default();
    // Forgets the process-wide instance without saving; the next Default() starts afresh from
    // the current data directory (tests, and a change of data directory).
    static void ResetDefault();

    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last load or save. Failures are logged and
    // returned; the file on disk is then as it was and the changes stay pending.
    IoResult Save();

    const std::string& FilePath() const { return path; }

private:
    using Value = std::variant<std::string, std::int32_t, float>;

    void EnsureLoaded();
    void Set(std::string_view key, Value value);
    IFileSystem& Fs() const;
    IoResult SetAsideDamagedFile(IFileSystem& fs);

    std::string path;
    IFileSystem* fileSystem;
    std::mutex mutex; // public members lock, private helpers assume it held
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    bool dirty = false;
    bool damagedOnDisk = false;    // the file could not be used and must be kept before a write
    bool unreadableOnDisk = false; // reading failed; read again before any write
};

} // namespace Platform
