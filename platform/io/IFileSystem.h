#pragma once
// The one door to the disk. Every file operation in the engine and the game goes through an
// IFileSystem, so tests can swap in a FaultyFileSystem and fail any single step of a save.
// Operations never throw: each says whether it worked and, if not, why, in a message that
// already names the operation and the path ("cannot write "/x/a.tmp": No space left on device").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class FileOp {
    ReadAllText,
    WriteAllText,
    Exists,
    Delete,
    Move,
    Replace,
    SyncDirectory,
    CreateDirectories,
    ListDirectory,
};

// "WriteAllText", "Replace", ...: the name the operation records use.
std::string_view FileOpName(FileOp op);

// The message a failed operation carries, shared by the real and the test file systems so both
// read alike. `to` is used only by Move and Replace.
std::string FileErrorText(FileOp op, std::string_view path, std::string_view reason, std::string_view to = {});

struct IoResult {
    bool ok = true;
    std::string error; // empty when ok

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

struct ReadResult {
    std::optional<std::string> text; // set when the read worked
    std::string error;               // empty when it worked
    bool notFound = false;           // the file is simply not there (a first start, not a fault)

    explicit operator bool() const { return text.has_value(); }
};

struct ListResult {
    bool ok = true;
    std::string error;
    std::vector<std::string> names; // entry names (not paths), sorted, without "." and ".."

    explicit operator bool() const { return ok; }
};

// What is known about a path: there, not there, or cannot tell (a directory that may not be
// searched, an I/O error). "Cannot tell" must never be taken for "not there".
struct PathStatus {
    enum class Kind { Absent, Present, Unknown };
    Kind kind = Kind::Absent;
    std::string error; // Unknown only

    bool Present() const { return kind == Kind::Present; }
    bool Absent() const { return kind == Kind::Absent; }
    bool Unknown() const { return kind == Kind::Unknown; }
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual ReadResult ReadAllText(const std::string& path) = 0;
    // Writes `text` as a new file at `path`, then fsyncs it: when this returns ok, the bytes are
    // on the disk (but a new name is durable only after SyncDirectory). Whatever was at `path`
    // is removed first, never written through: a link planted there (symbolic or hard) leaves
    // its target untouched.
    virtual IoResult WriteAllText(const std::string& path, std::string_view text) = 0;
    // A file or directory is there. A path that cannot be examined reads as absent.
    virtual bool Exists(const std::string& path) = 0;
    // Like Exists, but tells "not there" from "cannot tell". Recorded as an Exists call.
    virtual PathStatus Examine(const std::string& path)
    {
        return {Exists(path) ? PathStatus::Kind::Present : PathStatus::Kind::Absent, {}};
    }
    // Removes a file or an empty directory; removing something that is not there succeeds.
    virtual IoResult Delete(const std::string& path) = 0;
    // Renames `from` to `to`, refusing to overwrite: fails when `to` already exists.
    virtual IoResult Move(const std::string& from, const std::string& to) = 0;
    // Atomically renames `from` over `to`: afterwards `to` is either the old or the new file,
    // never a mixture, even across a crash. Both must be on the same file system.
    virtual IoResult Replace(const std::string& from, const std::string& to) = 0;
    // Fsyncs a directory, so that renames and new files inside it survive power loss.
    virtual IoResult SyncDirectory(const std::string& dir) = 0;
    // Creates the directory and any missing parents; an existing directory is fine.
    virtual IoResult CreateDirectories(const std::string& dir) = 0;
    virtual ListResult ListDirectory(const std::string& dir) = 0;
};

} // namespace Platform
