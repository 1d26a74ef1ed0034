#pragma once
// A test double that passes every call on to another file system, except the ones it was told
// to fail, and records each call in order. Tests use it to fail each step of a save in turn
// and to assert on the sequence "WriteAllText tmp, Replace, SyncDirectory".
//
// A failed WriteAllText still writes the first half of the text, as a disk that fills up in the
// middle of a write does (SetWriteStage chooses another point): code under test must never
// trust a file whose write failed. A failed Exists reads as absent, a failed Examine as "cannot
// tell". Other failed calls do nothing.
#include "platform/io/IFileSystem.h"

#include <map>
#include <mutex>

namespace Platform {

struct FileCall {
    FileOp op;
    std::string path;
    std::string to; // Move and Replace only
    bool failed = false;

    // "WriteAllText /d/a.tmp", "Replace /d/a.tmp -> /d/a": the form tests compare against.
    std::string ToString() const;
};

class FaultyFileSystem final : public IFileSystem {
public:
    static constexpr std::string_view DiskFull = "No space left on device";
    static constexpr std::string_view IoError = "Input/output error";

    // The strerror texts of the faults a phone's storage gives.
    static constexpr std::string_view ReadOnly = "Read-only file system";
    static constexpr std::string_view NoAccess = "Permission denied";

    // Where a failing WriteAllText stops: before anything is created, after half the text, one
    // byte short of the end, or with every byte written but the fsync failing.
    enum class WriteStage { Open, Write, ShortWrite, Flush };

    explicit FaultyFileSystem(IFileSystem& inner);

    // Fails the n-th call (1 = the next one) of `op` made from now on; earlier and later calls
    // go through. The reason defaults to a full disk for writes and an I/O error otherwise.
    void FailNth(FileOp op, int n, std::string_view reason = {});
    // Fails every call of `op` from now on.
    void FailAlways(FileOp op, std::string_view reason = {});
    // Where failing writes stop (WriteStage::Write, half the text, unless set).
    void SetWriteStage(WriteStage stage);
    void ClearFaults();

    std::vector<FileCall> Calls() const;
    // The calls as ToString texts.
    std::vector<std::string> CallTexts() const;
    int CallCount(FileOp op) const;
    void ClearCalls();

    ReadResult ReadAllText(const std::string& path) override;
    IoResult WriteAllText(const std::string& path, std::string_view text) override;
    bool Exists(const std::string& path) override;
    PathStatus Examine(const std::string& path) override;
    IoResult Delete(const std::string& path) override;
    IoResult Move(const std::string& from, const std::string& to) override;
    IoResult Replace(const std::string& from, const std::string& to) override;
    IoResult SyncDirectory(const std::string& dir) override;
    IoResult CreateDirectories(const std::string& dir) override;
    ListResult ListDirectory(const std::string& dir) override;

private:
    struct Fault {
        int remaining = 0; // calls to let through before failing; ignored when always
        bool always = false;
        std::string reason;
    };

    // Records the call and returns the failure reason if this call is to fail.
    std::optional<std::string> Begin(FileOp op, const std::string& path, const std::string& to = {});

    IFileSystem& inner;
    mutable std::mutex mutex;
    std::map<FileOp, Fault> faults;
    std::vector<FileCall> calls;
    WriteStage writeStage = WriteStage::Write;
};

} // namespace Platform
