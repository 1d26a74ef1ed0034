#include "persistence/DefaultSaveWrapper.h"

#include "persistence/SaveFile.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/PersistentData.h"
#include "platform/io/RealFileSystem.h"
#include "platform/io/StorageNotices.h"
#include "platform/log/Log.h"

namespace Kestova {

using namespace Platform;

DefaultSaveWrapper::DefaultSaveWrapper(IFileSystem* fileSystem, std::string directory)
    : fileSystem(fileSystem), configuredDirectory(std::move(directory))
{
}

IFileSystem& DefaultSaveWrapper::Fs() const { return fileSystem ? *fileSystem : FileSystem::Default(); }

void DefaultSaveWrapper::Init() { persistentDataPath = configuredDirectory.empty() ? PersistentData::Path() : configuredDirectory; }

namespace {

// The explicit length 3 keeps the NUL in the searched set; without it the view would end after the
// backslash. Separators are refused because they would lead out of the directory: "a/b" fails,
// "a..b" passes.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// Into `out`, whose storage is reused; empty without a valid path.
void BuildPath(std::string& out, const std::string& dir, const std::string& name, const char* extension)
{
    out.clear();
    if (!IsPlainName(name)) {
        Debug::LogError("[Save]: '" + name + "' is not a plain file name; it is neither read nor written.");
        return;
    }
    if (!dir.empty())
        out.append(dir).append("/").append(name).append(extension);
}

std::string PathOf(const std::string& dir, const std::string& name, const char* extension)
{
    std::string path;
    BuildPath(path, dir, name, extension);
    return path;
}

// "/data/save.save" gives "/data", "/save.save" gives "/" and a bare "save.save" gives ".", so the
// result is never empty for a file path.
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::shared_ptr<SaveFile> EmptyFile()
{
    auto file = std::make_shared<SaveFile>();
    file->Init();
    return file;
}

} // namespace

std::string DefaultSaveWrapper::CurrentPath(const std::string& fileName) const { return PathOf(persistentDataPath, fileName, ".save"); }
std::string DefaultSaveWrapper::LegacyPath(const std::string& fileName) const { return PathOf(persistentDataPath, fileName, ".json"); }

bool DefaultSaveWrapper::SaveRaw(const std::string& name, const std::string& json)
{
    // Every save of a session writes the same path: built in storage this thread keeps.
    thread_local std::string current;
    BuildPath(current, persistentDataPath, name, ".save");
    if (current.empty()) {
        Debug::LogError("[Save]: Failed to write save '" + name + "': no valid path");
        return false;
    }
    {
        std::lock_guard lock(heldMutex);
        if (auto it = held.find(name); it != held.end()) {
            // Logged once: a refused write is retried at every trigger.
            if (!it->second) {
                it->second = true;
                Debug::LogError("[Save]: Not writing save '" + name +
                                "': its stored files could not be read this session and are left as they are.");
            }
            return false;
        }
    }
    // Temporary file, fsync, atomic rename, then fsync of the directory: without both syncs the
    // rename can reach the disk before the data, or be lost in a power cut after "saved".
    IoResult r = WriteFileAtomically(Fs(), current, json);
    Platform::StorageNotices::ReportWrite("progress", r.ok, r.error);
    if (!r) {
        Debug::LogError("[Save]: Failed to write save '" + name + "': " + r.error);
        return false;
    }
    return true;
}

bool DefaultSaveWrapper::KeepBeforeCloud(const std::string& name)
{
    // A held file is not replaced at all (SaveRaw refuses it): the cloud copy may be used in
    // memory, and there is nothing to keep.
    if (IsHeld(name))
        return true;
    const std::string current = CurrentPath(name);
    if (current.empty())
        return false;
    IFileSystem& fs = Fs();
    ReadResult read = fs.ReadAllText(current);
    if (read.notFound)
        return true;
    IoResult r = read.text ? WriteFileAtomically(fs, current + ".before-cloud", *read.text) : IoResult::Failure(read.error);
    if (!r) {
        Debug::LogError("[Save]: Could not keep '" + name + "' before the cloud copy: " + r.error);
        return false;
    }
    Debug::LogWarning("[Save]: The local save '" + name + "' is kept as '" + current + ".before-cloud' before the newer cloud copy replaces it.");
    return true;
}

bool DefaultSaveWrapper::IsHeld(const std::string& name) const
{
    std::lock_guard lock(heldMutex);
    return held.count(name) > 0;
}

void DefaultSaveWrapper::Hold(const std::string& name, const std::string& error)
{
    Debug::LogError("[Save]: Could not read save '" + name + "': " + error +
                    "; the files are left as they are and nothing is written over them this session.");
    {
        std::lock_guard lock(heldMutex);
        if (!held.emplace(name, false).second)
            return; // the player has been told
    }
    Platform::StorageNotices::Post("Your saved progress could not be read (" + Platform::StorageNotices::PlayerReason(error) +
                                   "). It is left untouched, and nothing is saved until the game starts again.");
}

bool DefaultSaveWrapper::KeepDamaged(const std::string& name, const std::string& current)
{
    IFileSystem& fs = Fs();
    std::string aside = current + ".damaged";
    for (int n = 2; !fs.Examine(aside).Absent() && n < 1000; ++n)
        aside = current + ".damaged." + std::to_string(n);
    if (IoResult r = fs.Move(current, aside); !r) {
        Debug::LogWarning("[Save]: Could not keep the unreadable save '" + name + "' aside: " + r.error + ".");
        return false;
    }
    fs.SyncDirectory(DirectoryOf(current));
    Debug::LogWarning("[Save]: The unreadable save '" + name + "' is kept as '" + aside + "'.");
    Platform::StorageNotices::Post("Your saved progress was damaged and could not be used; the game starts afresh. The damaged file is kept.");
    return true;
}

std::shared_ptr<SaveFile> DefaultSaveWrapper::Load(const std::string& name)
{
    if (persistentDataPath.empty())
        Init();
    const std::string current = CurrentPath(name);
    if (current.empty())
        return EmptyFile();
    IFileSystem& fs = Fs();
    const std::string tmp = current + ".tmp";
    // A hold is not lifted by a later load that works (a copy, a named file read again): the file
    // in use is still the one that started without the stored data, and must not replace it.

    // Only a file that was read and found malformed is damage. Anything else that stops a read
    // (a file or directory we may not read, an I/O error, a disk on which the .tmp cannot be
    // renamed) says nothing about the data: the files stay as they are and are not written over.
    PathStatus status = fs.Examine(current);
    if (status.Unknown()) {
        Hold(name, status.error);
        return EmptyFile();
    }
    if (status.Absent()) {
        // A first write that was interrupted after its temporary file was complete.
        const PathStatus tmpStatus = fs.Examine(tmp);
        if (tmpStatus.Unknown()) {
            Hold(name, tmpStatus.error);
            return EmptyFile();
        }
        if (tmpStatus.Present()) {
            if (IoResult r = fs.Move(tmp, current); !r) {
                Debug::LogWarning("[Save]: Could not recover '" + name + "' from .tmp: " + r.error);
                // The next write would start by replacing the .tmp, the only copy: it is read
                // where it is, and nothing is written this session.
                ReadResult read = fs.ReadAllText(tmp);
                std::string error = read.error;
                std::unique_ptr<SaveFile> file;
                if (read.text)
                    file = SaveFile::FromJson(*read.text, &error);
                Hold(name, r.error);
                if (!file)
                    return EmptyFile();
                file->Init();
                return std::shared_ptr<SaveFile>(std::move(file));
            }
            fs.SyncDirectory(DirectoryOf(current));
            status = {PathStatus::Kind::Present, {}};
        }
    }

    if (status.Absent()) {
        bool legacyHeld = false;
        if (auto migrated = MigrateLegacy(name, legacyHeld))
            return migrated;
        return EmptyFile();
    }

    ReadResult read = fs.ReadAllText(current);
    if (!read.text) {
        if (!read.notFound)
            Hold(name, read.error);
        return EmptyFile();
    }
    std::string error;
    if (auto file = SaveFile::FromJson(*read.text, &error)) {
        file->Init();
        return std::shared_ptr<SaveFile>(std::move(file));
    }
    Debug::LogError("[Save]: Failed to read save '" + name + "': " + error);
    // A damaged file that cannot be moved aside must not be replaced by the next write either.
    if (!KeepDamaged(name, current))
        Hold(name, "the damaged file could not be kept aside");
    return EmptyFile();
}

std::shared_ptr<SaveFile> DefaultSaveWrapper::MigrateLegacy(const std::string& name, bool& wasHeld)
{
    IFileSystem& fs = Fs();
    const std::string legacy = LegacyPath(name);
    if (legacy.empty())
        return nullptr;
    const std::string legacyTmp = legacy + ".tmp";
    PathStatus status = fs.Examine(legacy);
    if (status.Absent() && fs.Examine(legacyTmp).Present()) {
        if (IoResult r = fs.Move(legacyTmp, legacy); !r)
            Debug::LogWarning("[Save]: Could not recover legacy '" + name + "' from .tmp: " + r.error);
        status = fs.Examine(legacy);
    }
    if (status.Unknown()) {
        // Once N.save exists the legacy file is never looked at again: it must not be written.
        Hold(name, status.error);
        wasHeld = true;
        return nullptr;
    }
    if (status.Absent())
        return nullptr;

    ReadResult read = fs.ReadAllText(legacy);
    if (!read.text && !read.notFound) {
        Hold(name, read.error);
        wasHeld = true;
        return nullptr;
    }
    std::string error = read.error;
    std::unique_ptr<SaveFile> file;
    if (read.text)
        file = SaveFile::FromJson(*read.text, &error);
    if (!file) {
        Debug::LogError("[Save]: Failed to read legacy save '" + name + "': " + error);
        return nullptr;
    }
    file->Init();
    // The legacy file goes only once its text is safely at the current location.
    if (SaveRaw(name, *read.text)) {
        if (IoResult r = fs.Delete(legacy); !r)
            Debug::LogWarning("[Save]: Could not remove migrated legacy save '" + name + "': " + r.error);
        else
            fs.SyncDirectory(DirectoryOf(legacy));
    }
    return std::shared_ptr<SaveFile>(std::move(file));
}

void DefaultSaveWrapper::Delete(const std::string& name)
{
    if (persistentDataPath.empty())
        Init();
    const std::string current = CurrentPath(name);
    if (current.empty())
        return;
    {
        std::lock_guard lock(heldMutex);
        held.erase(name); // deleting is the player's own choice
    }
    IFileSystem& fs = Fs();
    const std::string legacy = LegacyPath(name);
    for (const std::string& path : {current, current + ".tmp", legacy, legacy + ".tmp"})
        if (fs.Exists(path))
            if (IoResult r = fs.Delete(path); !r)
                Debug::LogWarning("[Save]: Could not delete '" + path + "': " + r.error);
    fs.SyncDirectory(persistentDataPath);
}

} // namespace Kestova
