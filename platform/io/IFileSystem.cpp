/*
 * Turns a file operation into text: a bare name for call records, and a full message with path and
 * reason for error results. Both functions switch over FileOp, so a new operation needs a case in
 * each.
 */
#include "platform/io/IFileSystem.h"

#include <fmt/format.h>

namespace Platform {

std::string_view FileOpName(FileOp op)
{
    switch (op) {
    case FileOp::ReadAllText: return "ReadAllText";
    case FileOp::WriteAllText: return "WriteAllText";
    case FileOp::Exists: return "Exists";
    case FileOp::Delete: return "Delete";
    case FileOp::Move: return "Move";
    case FileOp::Replace: return "Replace";
    case FileOp::SyncDirectory: return "SyncDirectory";
    case FileOp::CreateDirectories: return "CreateDirectories";
    case FileOp::ListDirectory: return "ListDirectory";
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // warn when an enumerator has no case.
    return "Unknown";
}

std::string FileErrorText(FileOp op, std::string_view path, std::string_view reason, std::string_view to)
{
    switch (op) {
    case FileOp::ReadAllText: return fmt::format("cannot read \"{}\": {}", path, reason);
    case FileOp::WriteAllText: return fmt::format("cannot write \"{}\": {}", path, reason);
    case FileOp::Exists: return fmt::format("cannot examine \"{}\": {}", path, reason);
    case FileOp::Delete: return fmt::format("cannot delete \"{}\": {}", path, reason);
    case FileOp::Move: return fmt::format("cannot move \"{}\" to \"{}\": {}", path, to, reason);
    // The order is swapped here: path is the source of the rename and to is the file being
    // replaced. Replacing /d/a with /d/a.tmp passes path "/d/a.tmp" and to "/d/a".
    case FileOp::Replace: return fmt::format("cannot replace \"{}\" with \"{}\": {}", to, path, reason);
    case FileOp::SyncDirectory: return fmt::format("cannot sync directory \"{}\": {}", path, reason);
    case FileOp::CreateDirectories: return fmt::format("cannot create directory \"{}\": {}", path, reason);
    case FileOp::ListDirectory: return fmt::format("cannot list directory \"{}\": {}", path, reason);
    }
    return fmt::format("\"{}\": {}", path, reason);
}

} // namespace Platform
