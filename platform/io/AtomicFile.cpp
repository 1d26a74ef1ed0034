#include "platform/io/AtomicFile.h"

#include "platform/io/RealFileSystem.h"

#include <filesystem>

namespace Platform {

namespace {
std::string DirectoryOf(const std::string& path)
{
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}
} // namespace

IoResult WriteFileAtomically(IFileSystem& fs, const std::string& path, std::string_view text)
{
    if (path.empty())
        return IoResult::Failure("cannot write a file without a path");
    const std::string tmp = path + ".tmp";

    // The previous file is never opened for writing: until the rename it is not touched at all.
    if (IoResult written = fs.WriteAllText(tmp, text); !written) {
        (void)fs.Delete(tmp); // a torn temporary file is worthless; a failure to remove it is harmless
        return written;
    }
    if (IoResult replaced = fs.Replace(tmp, path); !replaced) {
        (void)fs.Delete(tmp);
        return replaced;
    }
    // The rename is a change to the directory; until the directory is synced a power cut can
    // bring the old file back, and a caller told "saved" would have lost the save.
    return fs.SyncDirectory(DirectoryOf(path));
}

IoResult WriteFileAtomically(const std::string& path, std::string_view text)
{
    return WriteFileAtomically(FileSystem::Default(), path, text);
}

} // namespace Platform
