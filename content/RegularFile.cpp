/*
 * Opens the path, asks the open descriptor what it is, then reads it in blocks of up to 64 KiB
 * until the end. Type and size are taken from the descriptor, not the path, so the file checked is
 * the file read even if the path is replaced meanwhile.
 */
#include "content/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace Kestova {

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& problem)
{
    // Non-blocking: opening a FIFO would otherwise wait for a writer before we can ask what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on each return below. It is declared after the failed-open test, so it
    // never holds a negative one.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode) || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
        return std::nullopt;
    }
    // A limit of 1048576 bytes reads as "1024 KiB".
    const std::string tooLarge = fmt::format("it is larger than {} KiB", maxBytes / 1024);
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem = tooLarge;
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return text;
        if (n < 0) {
            // An interrupted read is repeated; the text gathered so far is kept.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            problem = std::strerror(errno);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) { // it grew while being read
            problem = tooLarge;
            return std::nullopt;
        }
    }
}

} // namespace Kestova
