/*
 * Carries out file calls through an inner file system and fails chosen ones on demand. Each
 * operation first goes through Begin, which records the call and looks up the fault planned for
 * its kind; a returned reason makes the call fail, and without one the inner file system does the
 * work. Plans, records and the write stage share one mutex, which is released before the inner
 * call, so the records show the order in which calls began, not ended.
 */
#include "platform/io/FaultyFileSystem.h"

namespace Platform {

std::string FileCall::ToString() const
{
    std::string text(FileOpName(op));
    text += ' ';
    text += path;
    if (op == FileOp::Move || op == FileOp::Replace) {
        text += " -> ";
        text += to;
    }
    return text;
}

FaultyFileSystem::FaultyFileSystem(IFileSystem& innerFileSystem) : inner(innerFileSystem) {}

namespace {
std::string ReasonOrDefault(FileOp op, std::string_view reason)
{
    if (!reason.empty())
        return std::string(reason);
    return std::string(op == FileOp::WriteAllText ? FaultyFileSystem::DiskFull : FaultyFileSystem::IoError);
}
} // namespace

// The plan stores how many calls to let through: n = 3 stores 2, so two calls pass and the third
// fails. Zero or less acts like 1. There is one plan per operation, so a new one replaces the old,
// whether one-off or lasting.
void FaultyFileSystem::FailNth(FileOp op, int n, std::string_view reason)
{
    std::lock_guard lock(mutex);
    faults[op] = Fault{n > 0 ? n - 1 : 0, false, ReasonOrDefault(op, reason)};
}

void FaultyFileSystem::FailAlways(FileOp op, std::string_view reason)
{
    std::lock_guard lock(mutex);
    faults[op] = Fault{0, true, ReasonOrDefault(op, reason)};
}

// The write stage and the recorded calls stay as they are.
void FaultyFileSystem::ClearFaults()
{
    std::lock_guard lock(mutex);
    faults.clear();
}

std::vector<FileCall> FaultyFileSystem::Calls() const
{
    std::lock_guard lock(mutex);
    return calls;
}

std::vector<std::string> FaultyFileSystem::CallTexts() const
{
    std::lock_guard lock(mutex);
    std::vector<std::string> texts;
    texts.reserve(calls.size());
    for (const auto& call : calls)
        texts.push_back(call.ToString());
    return texts;
}

// Failed calls count too, and an Examine counts as Exists.
int FaultyFileSystem::CallCount(FileOp op) const
{
    std::lock_guard lock(mutex);
    int n = 0;
    for (const auto& call : calls)
        n += call.op == op ? 1 : 0;
    return n;
}

void FaultyFileSystem::ClearCalls()
{
    std::lock_guard lock(mutex);
    calls.clear();
}

// After FailNth(Replace, 2) the first Replace lowers remaining from 1 to 0 and passes, the second
// fails and removes the plan, and the third finds none. The call is stored last, once its failed
// flag is known.
std::optional<std::string> FaultyFileSystem::Begin(FileOp op, const std::string& path, const std::string& to)
{
    std::lock_guard lock(mutex);
    FileCall call{op, path, to, false};
    std::optional<std::string> reason;
    if (auto it = faults.find(op); it != faults.end()) {
        Fault& fault = it->second;
        if (fault.always) {
            reason = fault.reason;
        } else if (fault.remaining == 0) {
            // Copied before the erase, which destroys the fault being read.
            reason = fault.reason;
            faults.erase(it); // a one-off: the calls after it go through again
        } else {
            --fault.remaining;
        }
    }
    call.failed = reason.has_value();
    calls.push_back(std::move(call));
    return reason;
}

ReadResult FaultyFileSystem::ReadAllText(const std::string& path)
{
    if (auto reason = Begin(FileOp::ReadAllText, path)) {
        // notFound stays false, so the caller sees a fault and not a missing file.
        ReadResult result;
        result.error = FileErrorText(FileOp::ReadAllText, path, *reason);
        return result;
    }
    return inner.ReadAllText(path);
}

void FaultyFileSystem::SetWriteStage(WriteStage stage)
{
    std::lock_guard lock(mutex);
    writeStage = stage;
}

IoResult FaultyFileSystem::WriteAllText(const std::string& path, std::string_view text)
{
    if (auto reason = Begin(FileOp::WriteAllText, path)) {
        WriteStage stage;
        {
            std::lock_guard lock(mutex);
            stage = writeStage;
        }
        // Whatever gets written, the caller is told of a failure. Of a 5-byte text Write leaves 2
        // bytes and ShortWrite 4; an empty text gives an empty file in both. Open does not reach
        // the inner file system, so an old file at the path survives.
        switch (stage) {
        case WriteStage::Open: break;
        case WriteStage::Write: (void)inner.WriteAllText(path, text.substr(0, text.size() / 2)); break;
        case WriteStage::ShortWrite: (void)inner.WriteAllText(path, text.substr(0, text.empty() ? 0 : text.size() - 1)); break;
        case WriteStage::Flush: (void)inner.WriteAllText(path, text); break;
        }
        return IoResult::Failure(FileErrorText(FileOp::WriteAllText, path, *reason));
    }
    return inner.WriteAllText(path, text);
}

bool FaultyFileSystem::Exists(const std::string& path)
{
    if (Begin(FileOp::Exists, path))
        return false;
    return inner.Exists(path);
}

PathStatus FaultyFileSystem::Examine(const std::string& path)
{
    // Draws on the same plan as Exists: after FailNth(Exists, 2), an Exists followed by an Examine
    // fails the Examine.
    if (auto reason = Begin(FileOp::Exists, path))
        return {PathStatus::Kind::Unknown, FileErrorText(FileOp::Exists, path, *reason)};
    return inner.Examine(path);
}

IoResult FaultyFileSystem::Delete(const std::string& path)
{
    if (auto reason = Begin(FileOp::Delete, path))
        return IoResult::Failure(FileErrorText(FileOp::Delete, path, *reason));
    return inner.Delete(path);
}

IoResult FaultyFileSystem::Move(const std::string& from, const std::string& to)
{
    if (auto reason = Begin(FileOp::Move, from, to))
        return IoResult::Failure(FileErrorText(FileOp::Move, from, *reason, to));
    return inner.Move(from, to);
}

IoResult FaultyFileSystem::Replace(const std::string& from, const std::string& to)
{
    if (auto reason = Begin(FileOp::Replace, from, to))
        return IoResult::Failure(FileErrorText(FileOp::Replace, from, *reason, to));
    return inner.Replace(from, to);
}

IoResult FaultyFileSystem::SyncDirectory(const std::string& dir)
{
    if (auto reason = Begin(FileOp::SyncDirectory, dir))
        return IoResult::Failure(FileErrorText(FileOp::SyncDirectory, dir, *reason));
    return inner.SyncDirectory(dir);
}

IoResult FaultyFileSystem::CreateDirectories(const std::string& dir)
{
    if (auto reason = Begin(FileOp::CreateDirectories, dir))
        return IoResult::Failure(FileErrorText(FileOp::CreateDirectories, dir, *reason));
    return inner.CreateDirectories(dir);
}

ListResult FaultyFileSystem::ListDirectory(const std::string& dir)
{
    if (auto reason = Begin(FileOp::ListDirectory, dir)) {
        ListResult result;
        // ok starts out true and must be cleared, unlike in a ReadResult, which counts as failed
        // while it has no text.
        result.ok = false;
        result.error = FileErrorText(FileOp::ListDirectory, dir, *reason);
        return result;
    }
    return inner.ListDirectory(dir);
}

} // namespace Platform
