/*
 * Works out one data directory for the process, creates it and builds file paths inside it. File
 * checks the name and then asks Path, which resolves the directory once through Resolve, caches it
 * and tries to create it. SetPath only stores the choice and drops the cache, so the next Path
 * call resolves again, while strings returned earlier keep the old directory.
 */
#include "platform/io/PersistentData.h"

#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

namespace Platform {

namespace {

std::mutex mutex;
std::string explicitPath; // from SetPath
std::string resolvedPath; // cached result of the resolution
bool resolved = false;
bool created = false;
bool creationReported = false;

std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// HOME is nearly always set; when it is not (some service managers), the password database
// still knows the account's home.
std::string HomeDirectory()
{
    if (std::string_view home = Env("HOME"); !home.empty())
        return std::string(home);
    // Backs the strings that entry points to, so it has to outlive the copy made by the return
    // below.
    std::string buffer(16 * 1024, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the account has no entry and then leaves found null, so both
    // are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string MakeAbsolute(const std::string& dir)
{
    // Pins a relative directory to the current working directory, so a later change of that does
    // not move the data. From /home/u, "data/../saves" becomes "/home/u/saves".
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (ec)
        return dir;
    return absolute.lexically_normal().string();
}

} // namespace

std::string PersistentData::Resolve(std::string_view explicitDir, std::string_view xdgDataHome, std::string_view home)
{
    if (!explicitDir.empty())
        return std::string(explicitDir);
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return (std::filesystem::path(xdgDataHome) / "kestova").string();
    if (!home.empty())
        return (std::filesystem::path(home) / ".local" / "share" / "kestova").string();
    return {};
}

std::string PersistentData::Path()
{
    std::lock_guard lock(mutex);
    if (!resolved) {
        // An explicit path wins in Resolve, so the home lookup is skipped when there is one.
        std::string dir = Resolve(explicitPath, Env("XDG_DATA_HOME"), explicitPath.empty() ? HomeDirectory() : "");
        if (dir.empty()) {
            Debug::LogError("No data directory: HOME is not set and the account has no home directory; "
                            "pass --data-dir DIR");
        } else {
            dir = MakeAbsolute(dir);
        }
        resolvedPath = std::move(dir);
        resolved = true;
        // A newly resolved directory has to be created, and may report its own failure, even if
        // the previous one already did.
        created = false;
        creationReported = false;
    }
    if (!resolvedPath.empty() && !created) {
        // Retried on each call until it works, but reported once: a read-only home should not
        // flood the log with one line per save.
        IoResult made = FileSystem::Default().CreateDirectories(resolvedPath);
        created = made.ok;
        if (!made && !creationReported) {
            Debug::LogError(fmt::format("The data directory is not usable: {}", made.error));
            creationReported = true;
        }
    }
    return resolvedPath;
}

void PersistentData::SetPath(std::string_view dir)
{
    std::lock_guard lock(mutex);
    explicitPath = std::string(dir);
    resolved = false;
}

std::string PersistentData::File(std::string_view name)
{
    // The length 3 keeps the NUL in the search set; without it the literal would end there and
    // only the two slashes would be found.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) {
        Debug::LogError(fmt::format("Rejected data file name \"{}\": it must be a plain file name inside the data directory",
                                    std::string(name.begin(), std::find(name.begin(), name.end(), '\0'))));
        return {};
    }
    // Path locks the mutex itself, and the mutex is not recursive, so File must not hold it here.
    std::string dir = Path();
    if (dir.empty())
        return {};
    return (std::filesystem::path(dir) / name).string();
}

} // namespace Platform
