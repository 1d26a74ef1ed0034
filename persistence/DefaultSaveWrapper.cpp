/*
 * Stores each save name as one text file in a single directory, and rebuilds a SaveFile from it on
 * load. Load prefers the current file, then an interrupted write, then the legacy file, and
 * returns an empty file when nothing usable is left. All paths come from PathOf, so a name it
 * refuses reaches no file operation. Load and Delete run Init themselves while the directory is
 * unset; SaveRaw does not, so it fails until the directory is known.
 */
#include "persistence/DefaultSaveWrapper.h"

#include "persistence/SaveFile.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/PersistentData.h"
#include "platform/io/RealFileSystem.h"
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

// An empty result means there is no usable path. A bad name is logged here, an unset directory is
// not. With "/data", "save" and ".save" the result is "/data/save.save".
std::string PathOf(const std::string& dir, const std::string& name, const char* extension)
{
    if (!IsPlainName(name)) {
        Debug::LogError("[Save]: '" + name + "' is not a plain file name; it is neither read nor written.");
        return {};
    }
    if (dir.empty())
        return {};
    return dir + "/" + name + extension;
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
    const std::string current = CurrentPath(name);
    // Also catches the unset directory, which PathOf passes over without a message.
    if (current.empty()) {
        Debug::LogError("[Save]: Failed to write save '" + name + "': no valid path");
        return false;
    }
    // Temporary file, fsync, atomic rename, then fsync of the directory: without both syncs the
    // rename can reach the disk before the data, or be lost in a power cut after "saved".
    IoResult r = WriteFileAtomically(Fs(), current, json);
    if (!r) {
        Debug::LogError("[Save]: Failed to write save '" + name + "': " + r.error);
        return false;
    }
    return true;
}

// Moves the file to the first free name: if "save.save.damaged" exists, "save.save.damaged.2" is
// tried next. Earlier damaged copies therefore stay, and the current path becomes free for the
// next save.
void DefaultSaveWrapper::KeepDamaged(const std::string& name, const std::string& current)
{
    IFileSystem& fs = Fs();
    std::string aside = current + ".damaged";
    for (int n = 2; fs.Exists(aside) && n < 1000; ++n)
        aside = current + ".damaged." + std::to_string(n);
    if (IoResult r = fs.Move(current, aside); !r) {
        Debug::LogWarning("[Save]: Could not keep the unreadable save '" + name + "' aside: " + r.error +
                          "; the next save replaces it.");
        return;
    }
    fs.SyncDirectory(DirectoryOf(current));
    Debug::LogWarning("[Save]: The unreadable save '" + name + "' is kept as '" + aside + "'.");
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

    // A first write that was interrupted after its temporary file was complete.
    if (!fs.Exists(current) && fs.Exists(tmp)) {
        // Reached only without a current file. Beside an existing one the .tmp is ignored, because
        // the current file is the last save whose rename was completed. A failed move is only
        // logged, and the load goes on to the legacy file.
        if (IoResult r = fs.Move(tmp, current); !r)
            Debug::LogWarning("[Save]: Could not recover '" + name + "' from .tmp: " + r.error);
        else
            fs.SyncDirectory(DirectoryOf(current));
    }

    // Tested again because the recovery above may have just created the file. An existing current
    // file always wins over the legacy one, which may be older.
    if (!fs.Exists(current))
        if (auto migrated = MigrateLegacy(name))
            return migrated;

    if (fs.Exists(current)) {
        ReadResult read = fs.ReadAllText(current);
        std::string error;
        if (read.text) {
            if (auto file = SaveFile::FromJson(*read.text, &error)) {
                file->Init();
                return std::shared_ptr<SaveFile>(std::move(file));
            }
        } else if (!read.notFound) {
            error = read.error;
        }
        // Both a read error and text that does not parse end up here, and the file is set aside
        // because the next save would overwrite it. A file that vanished after the Exists test
        // counts as no save.
        if (!read.notFound) {
            Debug::LogError("[Save]: Failed to read save '" + name + "': " + error);
            KeepDamaged(name, current);
        }
    }
    return EmptyFile();
}

// Null tells Load to carry on without a legacy save. A legacy file that cannot be read or parsed
// stays where it is. If only the rewrite fails, the parsed file is still returned, and the legacy
// file remains for another try.
std::shared_ptr<SaveFile> DefaultSaveWrapper::MigrateLegacy(const std::string& name)
{
    IFileSystem& fs = Fs();
    const std::string legacy = LegacyPath(name);
    if (legacy.empty())
        return nullptr;
    const std::string legacyTmp = legacy + ".tmp";
    if (!fs.Exists(legacy) && fs.Exists(legacyTmp))
        if (IoResult r = fs.Move(legacyTmp, legacy); !r)
            Debug::LogWarning("[Save]: Could not recover legacy '" + name + "' from .tmp: " + r.error);
    if (!fs.Exists(legacy))
        return nullptr;

    ReadResult read = fs.ReadAllText(legacy);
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
        // A leftover legacy file is not read again while the current file exists, since Load
        // migrates only without one.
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
    IFileSystem& fs = Fs();
    const std::string legacy = LegacyPath(name);
    // The temporary and legacy files must go too, or the next Load would bring the deleted save
    // back from them. Copies set aside as damaged are kept.
    for (const std::string& path : {current, current + ".tmp", legacy, legacy + ".tmp"})
        if (fs.Exists(path))
            if (IoResult r = fs.Delete(path); !r)
                Debug::LogWarning("[Save]: Could not delete '" + path + "': " + r.error);
    // One sync covers all four removals, as the paths share this directory.
    fs.SyncDirectory(persistentDataPath);
}

} // namespace Kestova
