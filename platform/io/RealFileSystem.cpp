#include "platform/io/RealFileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

// Takes the error number as an argument, so a caller that must close a descriptor first can save
// errno before close changes it.
IoResult Fail(FileOp op, std::string_view path, int error, std::string_view to = {})
{
    return IoResult::Failure(FileErrorText(op, path, ErrnoText(error), to));
}

IoResult Fail(FileOp op, std::string_view path, const std::error_code& ec, std::string_view to = {})
{
    return IoResult::Failure(FileErrorText(op, path, ec.message(), to));
}

// close() can report a deferred write error (NFS, some FUSE file systems), so it is checked.
int CloseChecked(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

// Not owned: whoever sets it must keep the object alive while it can still be used. Null selects
// the real file system.
std::atomic<IFileSystem*> overrideFileSystem{nullptr};

// Test-only: KESTOVA_TEST_FSYNC_DELAY_MS makes every fsync this slow, as on a slow flash card, so
// the kill tests can land a SIGKILL inside the window between a write and its durability.
int FsyncDelayMs()
{
    static const int delay = [] {
        const char* text = std::getenv("KESTOVA_TEST_FSYNC_DELAY_MS");
        const int ms = text ? std::atoi(text) : 0;
        return ms > 0 && ms <= 10000 ? ms : 0;
    }();
    return delay;
}

int Fsync(int fd)
{
    if (const int ms = FsyncDelayMs())
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return ::fsync(fd);
}

} // namespace

ReadResult RealFileSystem::ReadAllText(const std::string& path)
{
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Only ENOENT means absent. Preferences takes notFound as leave to write a new file, so a
        // permission or I/O error must not set it.
        result.notFound = error == ENOENT;
        result.error = FileErrorText(FileOp::ReadAllText, path, ErrnoText(error));
        return result;
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so the read is simply
            // repeated.
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            result.error = FileErrorText(FileOp::ReadAllText, path, ErrnoText(error));
            return result;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // An empty file gives a text that is set but empty, which still counts as a successful read.
    result.text = std::move(text);
    return result;
}

IoResult RealFileSystem::WriteAllText(const std::string& path, std::string_view text)
{
    // Whatever is at the name goes first and the file is created anew, so nothing planted there
    // is written through: a symbolic link is removed, not followed, and a hard link to the save
    // (or to anything else) keeps its contents. O_EXCL | O_NOFOLLOW refuses a link planted again
    // between the unlink and the open; that is tried a few times and then reported.
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return Fail(FileOp::WriteAllText, path, errno);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(FileOp::WriteAllText, path, errno);
    }
    if (fd < 0)
        return Fail(FileOp::WriteAllText, path, EEXIST);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Fail(FileOp::WriteAllText, path, error);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Without this the rename that follows can reach the disk before the data does, and a power
    // cut leaves an empty file under the final name.
    if (Fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(FileOp::WriteAllText, path, error);
    }
    if (const int error = CloseChecked(fd))
        return Fail(FileOp::WriteAllText, path, error);
    return IoResult::Success();
}

bool RealFileSystem::Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

PathStatus RealFileSystem::Examine(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return {PathStatus::Kind::Present, {}};
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return {PathStatus::Kind::Absent, {}};
    return {PathStatus::Kind::Unknown, FileErrorText(FileOp::Exists, path, ErrnoText(error))};
}

IoResult RealFileSystem::Delete(const std::string& path)
{
    std::error_code ec;
    // A missing path shows up in the return value of remove and not in ec, so it counts as
    // success.
    std::filesystem::remove(path, ec);
    if (ec)
        return Fail(FileOp::Delete, path, ec);
    return IoResult::Success();
}

IoResult RealFileSystem::Move(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the refusal atomic; a file system without it gets a check first.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return IoResult::Success();
    const int error = errno;
    // These three codes can mean that the flag or the call is not supported here. Others, such as
    // EEXIST for a taken name, are final.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return Fail(FileOp::Move, from, error, to);
    // lstat does not follow links, so even a symbolic link with no target counts as an existing
    // destination.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return Fail(FileOp::Move, from, EEXIST, to);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(FileOp::Move, from, errno, to);
    return IoResult::Success();
}

IoResult RealFileSystem::Replace(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(FileOp::Replace, from, errno, to);
    return IoResult::Success();
}

IoResult RealFileSystem::SyncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(FileOp::SyncDirectory, dir, errno);
    // Some file systems cannot fsync a directory and say so with EINVAL; there is nothing more
    // to make durable there, so that is not a failure.
    if (Fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        return Fail(FileOp::SyncDirectory, dir, error);
    }
    ::close(fd);
    return IoResult::Success();
}

IoResult RealFileSystem::CreateDirectories(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return Fail(FileOp::CreateDirectories, dir, ec);
    // create_directories is content with an existing path; a file in the way is still an error.
    if (!std::filesystem::is_directory(dir, ec))
        return Fail(FileOp::CreateDirectories, dir, ENOTDIR);
    return IoResult::Success();
}

ListResult RealFileSystem::ListDirectory(const std::string& dir)
{
    ListResult result;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    // An error from opening or advancing lands in ec and ends the loop, so the check after it
    // covers both.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        result.names.push_back(it->path().filename().string());
    if (ec) {
        result.ok = false;
        result.error = FileErrorText(FileOp::ListDirectory, dir, ec.message());
        // Names gathered before the error are dropped, so a partial listing cannot pass for a full
        // one.
        result.names.clear();
        return result;
    }
    // Directory order is unspecified; sorting compares bytes, so "B" comes before "a".
    std::sort(result.names.begin(), result.names.end());
    return result;
}

IFileSystem& FileSystem::Default()
{
    // Pairs with the release store in Set: a thread that sees the new pointer also sees the object
    // as it was set up before that call.
    IFileSystem* current = overrideFileSystem.load(std::memory_order_acquire);
    return current ? *current : Real();
}

RealFileSystem& FileSystem::Real()
{
    // Built on first use, and the language makes that initialisation thread-safe.
    static RealFileSystem real;
    return real;
}

void FileSystem::Set(IFileSystem* fileSystem)
{
    overrideFileSystem.store(fileSystem, std::memory_order_release);
}

} // namespace Platform
