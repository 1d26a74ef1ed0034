#pragma once
// Reading a whole file given from outside (content, a script) without trusting what it is: a FIFO
// is not waited on and a device such as /dev/zero is not read for ever.
#include <cstddef>
#include <optional>
#include <string>

namespace Kestova {

// The file's bytes when `path` is a regular file of at most `maxBytes`; otherwise nothing, with
// `problem` set to why: "it is a directory", "it is not a regular file", "it is larger than
// <n> KiB" or the system's reason ("No such file or directory").
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& problem);

} // namespace Kestova
