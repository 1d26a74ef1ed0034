#pragma once
// Save files as files in the persistent data directory D:
//   D/N.save          the current file
//   D/N.save.tmp      a write in progress (write, fsync, rename over N.save, fsync D)
//   D/N.json          the legacy location, migrated on first load
//   D/N.save.damaged  a current file found malformed, kept instead of being overwritten
//   D/N.save.before-cloud  the last local file a newer cloud copy replaced
// Load completes an interrupted first write from the .tmp file and migrates a legacy file.
// A read that fails for any other reason (permissions, I/O, a read-only disk) holds the name:
// its files are left as they are and SaveRaw refuses it for the rest of the session (until a
// Delete, the player's own choice), even if a later Load of it works.
#include <map>
#include <mutex>
#include <string>

#include "persistence/ISaveWrapper.h"

namespace Platform {
class IFileSystem;
}

namespace Kestova {

class DefaultSaveWrapper : public ISaveWrapper {
public:
    // `fileSystem` null means FileSystem::Default() at each call; an empty `directory` means
    // PersistentData::Path(), read in Init.
    explicit DefaultSaveWrapper(Platform::IFileSystem* fileSystem = nullptr, std::string directory = {});

    void Init() override;
    std::shared_ptr<SaveFile> Load(const std::string& fileName) override;
    bool SaveRaw(const std::string& fileName, const std::string& json) override;
    void Delete(const std::string& fileName) override;
    bool UseThreads() const override { return true; }
    void Configure(const SaveWrapperConfig&) override {}

    bool CanWrite(const std::string& fileName) const override { return !IsHeld(fileName); }
    // D/N.save copied to D/N.save.before-cloud (replacing an earlier copy), crash-safely.
    bool KeepBeforeCloud(const std::string& fileName) override;
    bool IsHeld(const std::string& fileName) const;

    const std::string& PersistentDataPath() const { return persistentDataPath; }
    // Empty for a name that is not a plain file name (with an engine-log error).
    std::string CurrentPath(const std::string& fileName) const;
    std::string LegacyPath(const std::string& fileName) const;

private:
    Platform::IFileSystem& Fs() const;
    std::shared_ptr<SaveFile> MigrateLegacy(const std::string& name, bool& wasHeld);
    // False when the file could not be moved aside.
    bool KeepDamaged(const std::string& name, const std::string& current);
    void Hold(const std::string& name, const std::string& error);

    Platform::IFileSystem* fileSystem;
    std::string configuredDirectory;
    std::string persistentDataPath;
    mutable std::mutex heldMutex;
    std::map<std::string, bool> held; // name -> its refusal was logged
};

} // namespace Kestova
