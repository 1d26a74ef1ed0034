/*
 * Passes save files to a cloud handler and decides which copy to use when one comes back. Each
 * request first checks that the handler is available, then wraps the caller's callback in Once and
 * hands the handler a completion; a handler that throws is caught and answered with a failure or,
 * for a download, with the local file. Uploads serialise the file first, downloads end in Merge.
 * The completions capture what they need by value and never the manager, so an answer that arrives
 * frames later does not depend on the manager still existing.
 */
#include "persistence/cloud/CloudSaveManager.h"

#include <exception>
#include <utility>

#include "persistence/SaveFile.h"
#include "persistence/cloud/ICloudSaveHandler.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {
namespace {

void Info(const std::string& message) { LogManager::Log(message, LogCategory::Systems); }
void Warn(const std::string& message) { LogManager::LogWarning(message, LogCategory::Systems); }

// A missing local file yields default metadata, so Merge can compare and log without a null check.
SaveFileMetadata MetadataOf(const std::shared_ptr<SaveFile>& file)
{
    return file ? SaveFileMetadata::Of(*file) : SaveFileMetadata();
}

std::string Comparison(const SaveFileMetadata& local, const SaveFileMetadata& cloud)
{
    return "Local: " + local.ToString() + ", Cloud: " + cloud.ToString();
}

// A handler completion that runs at most once, however often (or whether) the handler calls it,
// so a handler that throws after answering cannot complete a request twice.
template <class Callback>
struct Once {
    // Shared by all copies: the one captured in the handler's completion and the one used in the
    // catch block see the same flag. It is a plain bool, which relies on completions running on
    // the main thread.
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    Callback callback;

    template <class... Args>
    void operator()(Args&&... args) const
    {
        if (*done)
            return;
        *done = true;
        // The flag is already set here, so a callback that throws through the handler into the
        // catch block is not called a second time with a failure.
        if (callback)
            callback(std::forward<Args>(args)...);
    }
};

// Turns a caught exception of whatever type into log text. Rethrowing is the way to reach the
// object behind an exception_ptr; the pointer must not be null, which holds for
// current_exception() inside a catch block.
std::string Describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

void CloudSaveManager::SetHandler(std::shared_ptr<ICloudSaveHandler> cloudHandler)
{
    handler = std::move(cloudHandler);
    if (!handler)
        return;
    // A handler whose Init() throws stays installed; whether it gets used is then up to its
    // IsAvailable().
    try {
        handler->Init();
    } catch (...) {
        Platform::Debug::LogError("[Cloud Save]: Handler failed to initialise: " + Describe(std::current_exception()));
    }
}

bool CloudSaveManager::IsConfigured() const
{
    if (!handler)
        return false;
    // An exception from the handler counts as not available, so callers take their unconfigured
    // path instead of having to catch.
    try {
        return handler->IsAvailable();
    } catch (...) {
        return false;
    }
}

void CloudSaveManager::SyncToCloud(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave,
                                   ResultCallback onComplete)
{
    // The explicit std::function type selects the overload that reports a CloudUploadResult. The
    // bool form folds Failed and CloudNewer into false.
    SyncToCloud(fileName, localSave, std::function<void(CloudUploadResult)>(
        [onComplete = std::move(onComplete)](CloudUploadResult result) {
            if (onComplete)
                onComplete(result == CloudUploadResult::Uploaded);
        }));
}

void CloudSaveManager::SyncToCloud(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave,
                                   std::function<void(CloudUploadResult)> onComplete)
{
    Once<std::function<void(CloudUploadResult)>> complete{std::make_shared<bool>(false), std::move(onComplete)};
    if (!IsConfigured()) {
        Warn("[Cloud Save]: Handler not configured, skipping cloud upload");
        complete(CloudUploadResult::Failed);
        return;
    }
    if (!localSave) {
        Platform::Debug::LogError("[Cloud Save]: Cannot sync null SaveFile to cloud");
        complete(CloudUploadResult::Failed);
        return;
    }
    std::string json;
    SaveFileMetadata metadata;
    // Text and metadata are taken in the same step from the same file, before the handler is
    // involved, so an error here means that nothing was sent.
    try {
        json = localSave->ToJson();
        metadata = SaveFileMetadata::Of(*localSave);
    } catch (...) {
        Platform::Debug::LogError("[Cloud Save]: Error preparing upload for '" + fileName +
                                  "': " + Describe(std::current_exception()));
        complete(CloudUploadResult::Failed);
        return;
    }
    try {
        handler->UploadWithResult(fileName, json, metadata, [fileName, complete](CloudUploadResult result) {
            if (result == CloudUploadResult::Uploaded)
                Info("[Cloud Save]: Uploaded '" + fileName + "' successfully");
            else if (result == CloudUploadResult::CloudNewer)
                Warn("[Cloud Save]: The cloud has newer progress for '" + fileName + "'; the upload was refused");
            else
                Warn("[Cloud Save]: Failed to upload '" + fileName + "'");
            complete(result);
        });
    } catch (...) {
        Platform::Debug::LogError("[Cloud Save]: Upload of '" + fileName + "' threw: " + Describe(std::current_exception()));
        // Does nothing if the handler had already answered before it threw.
        complete(CloudUploadResult::Failed);
    }
}

void CloudSaveManager::SyncFromCloud(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave,
                                     SyncCallback onComplete)
{
    Once<SyncCallback> complete{std::make_shared<bool>(false), std::move(onComplete)};
    if (!IsConfigured()) {
        // Having no cloud is a normal state, not an error: the caller gets success and its own
        // file back, which may be null.
        CloudSyncResult result;
        result.success = true;
        result.resolvedSave = localSave;
        result.resolution = CloudConflictResolution::LocalUnchanged;
        result.localMetadata = MetadataOf(localSave);
        complete(result);
        return;
    }
    try {
        // The captured pointer keeps the local file alive until the answer arrives. Merge reads
        // its metadata at that moment, so saves flushed while the download ran count in the
        // comparison.
        handler->Download(fileName, [fileName, localSave, complete](bool success, const std::string& json,
                                                                   const std::optional<SaveFileMetadata>& metadata) {
            complete(Merge(fileName, localSave, success, json, metadata));
        });
    } catch (...) {
        Platform::Debug::LogError("[Cloud Save]: Download of '" + fileName + "' threw: " +
                                  Describe(std::current_exception()));
        // Goes through Merge as a failed download, so the caller sees success with NoConflict and
        // keeps the local file.
        complete(Merge(fileName, localSave, false, {}, std::nullopt));
    }
}

// Starts from the local file as the result and changes resolvedSave at one place only, after the
// cloud copy has passed each check. Every earlier return therefore leaves the local file in use,
// including those that set success to false.
CloudSyncResult CloudSaveManager::Merge(const std::string& fileName, const std::shared_ptr<SaveFile>& localSave,
                                        bool downloaded, const std::string& json,
                                        const std::optional<SaveFileMetadata>& cloudMetadata)
{
    CloudSyncResult result;
    result.success = true;
    result.resolvedSave = localSave;
    result.localMetadata = MetadataOf(localSave);
    const SaveFileMetadata& local = result.localMetadata;

    // A failed download looks like an absent cloud copy: the local file wins and gets uploaded.
    if (!downloaded || json.empty()) {
        result.resolution = CloudConflictResolution::NoConflict;
        return result;
    }
    result.cloudMetadata = cloudMetadata;

    // Without metadata a cloud copy cannot win, even if its text is present; it falls through to
    // the local branches below.
    if (cloudMetadata && cloudMetadata->IsNewerThan(local)) {
        std::string error;
        std::unique_ptr<SaveFile> cloudFile;
        try {
            cloudFile = SaveFile::FromJson(json, &error);
        } catch (...) {
            error = Describe(std::current_exception());
        }
        // Reached with a null file both when FromJson returned null and when it threw; in the
        // second case `error` holds the exception's text.
        if (!cloudFile) {
            Platform::Debug::LogError("[Cloud Save]: Failed to parse cloud save for '" + fileName +
                                      "': " + (error.empty() ? std::string("Deserialization returned null") : error));
            result.success = false;
            result.resolution = CloudConflictResolution::SyncFailed;
            return result;
        }
        // The copy that replaces a good local file must be whole: its own count and time are the
        // ones its metadata claims, and every record reads.
        if (cloudFile->SaveCount() != cloudMetadata->saveCount || cloudFile->LastSavedUnix() != cloudMetadata->timestampUnix) {
            // For example, metadata claiming count 7 around a file whose own count is 6 is
            // refused, even if 7 was enough to win the comparison.
            error = "the file inside has count " + std::to_string(cloudFile->SaveCount()) + " and time " +
                    std::to_string(cloudFile->LastSavedUnix()) + ", its metadata count " + std::to_string(cloudMetadata->saveCount) +
                    " and time " + std::to_string(cloudMetadata->timestampUnix);
        } else {
            cloudFile->Init();
            // From here on an empty `error` means that the copy is accepted. Success therefore
            // clears text left by an earlier step, and a failure that gave no reason gets a
            // general one.
            if (cloudFile->CheckReadable(localSave.get(), error))
                error.clear();
            else if (error.empty())
                error = "a record cannot be read";
        }
        if (!error.empty()) {
            Platform::Debug::LogError("[Cloud Save]: Cloud save for '" + fileName + "' is not used, the local file stays: " + error);
            result.success = false;
            result.resolution = CloudConflictResolution::SyncFailed;
            return result;
        }
        result.resolvedSave = std::shared_ptr<SaveFile>(std::move(cloudFile));
        result.resolution = CloudConflictResolution::CloudPreferred;
        Info("[Cloud Save]: Cloud save '" + fileName + "' is newer. " + Comparison(local, *cloudMetadata));
        return result;
    }

    // Either value above zero shows that the device has saved before. With count 0 and time 0
    // there is no local progress to prefer, so the outcome is NoConflict.
    if (local.saveCount > 0 || local.timestampUnix > 0) {
        result.resolution = CloudConflictResolution::LocalPreferred;
        // With no cloud metadata the comparison shows an empty record for the cloud side.
        Info("[Cloud Save]: Local save '" + fileName + "' is newer. " +
             Comparison(local, cloudMetadata.value_or(SaveFileMetadata())));
    } else {
        result.resolution = CloudConflictResolution::NoConflict;
    }
    return result;
}

void CloudSaveManager::DeleteCloud(const std::string& fileName, ResultCallback onComplete)
{
    Once<ResultCallback> complete{std::make_shared<bool>(false), std::move(onComplete)};
    // Unlike a download, a delete without a handler reports false, because nothing was removed.
    if (!IsConfigured()) {
        complete(false);
        return;
    }
    try {
        handler->Delete(fileName, [fileName, complete](bool success) {
            if (success)
                Info("[Cloud Save]: Deleted '" + fileName + "' from cloud");
            else
                Warn("[Cloud Save]: Failed to delete '" + fileName + "' from cloud");
            complete(success);
        });
    } catch (...) {
        Platform::Debug::LogError("[Cloud Save]: Delete of '" + fileName + "' threw: " + Describe(std::current_exception()));
        complete(false);
    }
}

} // namespace Kestova
