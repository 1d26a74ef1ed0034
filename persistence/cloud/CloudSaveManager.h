#pragma once
#include <functional>
#include <memory>
#include <string>

#include "persistence/cloud/CloudSyncResult.h"

namespace Kestova {

class ICloudSaveHandler;
enum class CloudUploadResult;
class SaveFile;

// Mirrors save files to an optional cloud handler and settles a downloaded copy against the
// local one: more saves wins, the later timestamp breaks a tie, and anything unreadable from
// the cloud leaves the local file in use. Without an available handler every call completes
// at once and nothing leaves the device.
class CloudSaveManager {
public:
    using ResultCallback = std::function<void(bool success)>;
    using SyncCallback = std::function<void(const CloudSyncResult& result)>;

    // Installs (or, with nullptr, removes) the handler and calls its Init().
    void SetHandler(std::shared_ptr<ICloudSaveHandler> cloudHandler);
    const std::shared_ptr<ICloudSaveHandler>& Handler() const { return handler; }

    // A handler is installed and reports itself available.
    bool IsConfigured() const;

    // Uploads the file's last flushed state (it is not flushed here).
    void SyncToCloud(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave, ResultCallback onComplete);
    // The same, telling a refused stale upload (CloudNewer) from a failure.
    void SyncToCloud(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave,
                     std::function<void(CloudUploadResult)> onComplete);
    // Downloads the cloud copy and applies the merge rule; unconfigured completes synchronously
    // with LocalUnchanged.
    void SyncFromCloud(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave, SyncCallback onComplete);
    void DeleteCloud(const std::string& fileName, ResultCallback onComplete);

private:
    // The merge rule on a finished download.
    static CloudSyncResult Merge(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave,
                                 bool downloaded, const std::string& json,
                                 const std::optional<SaveFileMetadata>& cloudMetadata);

    std::shared_ptr<ICloudSaveHandler> handler;
};

} // namespace Kestova
