#include "platform/io/AtomicFile.h"

#include "platform/io/RealFileSystem.h"

namespace Platform {

namespace {
// The directory holding `path`, into `out` (storage reused): "." for a bare name.
void DirectoryOf(const std::string& path, std::string& out)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        out.assign(".");
        return;
    }
    while (slash > 0 && path[slash - 1] == '/')
        --slash;
    out.assign(path, 0, slash == 0 ? 1 : slash);
}
} // namespace

IoResult WriteFileAtomically(IFileSystem& fs, const std::string& path, std::string_view text)
{
    if (path.empty())
        return IoResult::Failure("cannot write a file without a path");
    // A session writes the same few paths over and over: their texts are built in storage each
    // thread keeps.
    thread_local std::string tmp, dir;
    tmp.assign(path).append(".tmp");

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
    DirectoryOf(path, dir);
    return fs.SyncDirectory(dir);
}

IoResult WriteFileAtomically(const std::string& path, std::string_view text)
{
    return WriteFileAtomically(FileSystem::Default(), path, text);
}

} // namespace Platform
