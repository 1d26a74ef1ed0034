#pragma once
// The file system of the machine (POSIX calls where durability matters, std::filesystem for the
// rest), and FileSystem, the process-wide choice of which IFileSystem everything uses.
#include "platform/io/IFileSystem.h"

namespace Platform {

class RealFileSystem final : public IFileSystem {
public:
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
};

class FileSystem {
public:
    // The file system in use: the one given to Set, else the real one.
    static IFileSystem& Default();
    // The process-wide real file system, whatever Set was given (test doubles wrap it).
    static RealFileSystem& Real();
    // Swaps in another file system for everything that uses Default (tests); nullptr goes back
    // to the real one. The caller keeps ownership and must reset before destroying it.
    static void Set(IFileSystem* fileSystem);
};

} // namespace Platform
