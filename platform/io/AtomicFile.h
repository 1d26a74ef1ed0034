#pragma once
// The crash-safe writer every save, preference and settings file goes through.
#include "platform/io/IFileSystem.h"

namespace Platform {

// Writes `text` to `path + ".tmp"` (fsynced), renames it over `path`, then fsyncs the directory.
// A failure before the rename leaves the previous file at `path` exactly as it was and removes
// the temporary file. A failure of the final directory sync means the new file is in place and
// complete but may not survive a power cut; it is reported as a failure all the same.
// The directory of `path` must exist.
IoResult WriteFileAtomically(IFileSystem& fs, const std::string& path, std::string_view text);
// The same through FileSystem::Default().
IoResult WriteFileAtomically(const std::string& path, std::string_view text);

} // namespace Platform
