#pragma once
#include <functional>
#include <optional>
#include <string>

#include "persistence/SaveFileMetadata.h"

namespace Kestova {

// How an upload ended. CloudNewer: the backend keeps a copy that is newer (or as new) by the
// merge rule and refused this one; sending it again cannot succeed.
enum class CloudUploadResult { Uploaded, Failed, CloudNewer };

// A cloud save backend. Every completion runs on the main thread, exactly once per call; it
// may run before the starting call returns (a request that cannot even be sent) or frames later.
class ICloudSaveHandler {
public:
    // json is empty when the cloud holds no copy; metadata is empty then too.
    using DownloadCallback =
        std::function<void(bool success, const std::string& json, const std::optional<SaveFileMetadata>& metadata)>;
    using ResultCallback = std::function<void(bool success)>;

    virtual ~ICloudSaveHandler() = default;

    virtual void Init() = 0;
    virtual void Download(const std::string& fileName, DownloadCallback onComplete) = 0;
    virtual void Upload(const std::string& fileName, const std::string& json, const SaveFileMetadata& metadata,
                        ResultCallback onComplete) = 0;
    // The upload with its outcome; handlers that cannot tell a refusal from a failure keep this
    // default, which reports every failure as Failed.
    virtual void UploadWithResult(const std::string& fileName, const std::string& json, const SaveFileMetadata& metadata,
                                  std::function<void(CloudUploadResult)> onComplete)
    {
        Upload(fileName, json, metadata, [onComplete = std::move(onComplete)](bool success) {
            if (onComplete)
                onComplete(success ? CloudUploadResult::Uploaded : CloudUploadResult::Failed);
        });
    }
    virtual void Delete(const std::string& fileName, ResultCallback onComplete) = 0;
    virtual bool IsAvailable() const = 0;
};

} // namespace Kestova
