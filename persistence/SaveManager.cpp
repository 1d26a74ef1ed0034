#include "persistence/SaveManager.h"

#include "persistence/ISaveWrapper.h"
#include "persistence/SaveWrapperConfig.h"
#include "persistence/SaveWriteQueue.h"
#include "persistence/cloud/ICloudSaveHandler.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {

using Platform::Debug::LogError;

namespace {
void Log(const std::string& m) { LogManager::Log(m, LogCategory::Systems); }
void Warn(const std::string& m) { LogManager::LogWarning(m, LogCategory::Systems); }
} // namespace

SaveManager::SaveManager(std::unique_ptr<ISaveWrapper> wrapper)
    : wrapper(std::move(wrapper)), queue(std::make_unique<SaveWriteQueue>())
{
}

SaveManager::~SaveManager()
{
    *alive = false;
    // Members die in reverse order of declaration, so without this reset reportMutex and
    // finishedWrites would be gone before the last jobs used them.
    queue.reset(); // runs what is still queued, while the wrapper exists
}

// Reconciliation starts in Init, so a handler set after it has finished serves uploads and deletes
// only.
void SaveManager::SetCloudHandler(std::shared_ptr<ICloudSaveHandler> handler) { cloudManager.SetHandler(std::move(handler)); }
void SaveManager::Configure(const SaveWrapperConfig& config) { wrapper->Configure(config); }

bool SaveManager::Ready() const
{
    if (!isSaveLoaded || !defaultFile) {
        LogError("[Save Manager]: Not initialized.");
        return false;
    }
    return true;
}

// fileLocks itself has no mutex: only the main thread may call this. Jobs carry the pointer they
// were given and do not look it up.
std::shared_ptr<SaveManager::FileLock> SaveManager::LockOf(const std::string& name)
{
    auto& slot = fileLocks[name];
    if (!slot)
        slot = std::make_shared<FileLock>();
    return slot;
}

std::shared_ptr<SaveFile> SaveManager::LoadLocked(const std::string& name)
{
    // A snapshot still waiting in the queue is newer than what storage holds.
    queue->WaitIdle();
    // Taken after the wait, not before: a queued job for this file needs the same mutex, so
    // waiting while holding it would deadlock.
    auto lock = LockOf(name);
    std::lock_guard guard(lock->mutex);
    auto file = wrapper->Load(name);
    // Storage without a usable file yields a fresh one, so callers do not get null.
    if (!file) {
        file = std::make_shared<SaveFile>();
        file->Init();
    }
    return file;
}

// --- loading and reconciliation -------------------------------------------------------------

void SaveManager::Init(const std::string& fileName, const std::vector<std::string>& names, std::function<void()> callback)
{
    defaultFileName = fileName;
    namedFiles = names;
    onComplete = std::move(callback);
    // From here on GetFile works, although Ready() still refuses. A repeated Init drops the files
    // loaded before.
    loadedFiles.emplace();
    fileLocks.clear();
    initForced = isSaveLoaded = completed = false;
    wrapper->Init();
    defaultFile = LoadLocked(fileName);
    (*loadedFiles)[fileName] = defaultFile;

    std::weak_ptr<bool> token = alive;
    cloudManager.SyncFromCloud(fileName, defaultFile, [this, token](const CloudSyncResult& result) {
        if (!token.expired())
            OnDefaultSynced(result);
    });
}

void SaveManager::OnDefaultSynced(const CloudSyncResult& result)
{
    if (initForced) {
        Warn("[Save Manager]: Cloud sync completed after init timeout — result discarded to avoid overwriting in-use data.");
        return;
    }
    if (result.success && result.resolvedSave && result.resolution == CloudConflictResolution::CloudPreferred &&
        !KeepBeforeCloud(defaultFileName)) {
        Log("[Save Manager]: Cloud sync skipped or failed, using local");
    } else if (result.success && result.resolvedSave) {
        defaultFile = result.resolvedSave;
        switch (result.resolution) {
        case CloudConflictResolution::NoConflict: QueueUpload(defaultFileName); break;
        case CloudConflictResolution::LocalPreferred:
            Log("[Save Manager]: Kept local save (local was newer)");
            QueueUpload(defaultFileName);
            break;
        case CloudConflictResolution::CloudPreferred:
            Log("[Save Manager]: Loaded cloud save (cloud was newer)");
            WriteRawLocked(defaultFileName, SnapshotJson(*defaultFile));
            break;
        default: break;
        }
    } else {
        Log("[Save Manager]: Cloud sync skipped or failed, using local");
    }
    (*loadedFiles)[defaultFileName] = defaultFile;
    ReconcileNamedFiles();
}

void SaveManager::QueueUpload(const std::string& name)
{
    // A local file that could not be read is held empty in memory: uploaded, it would replace a
    // good cloud copy with nothing.
    if (wrapper->CanWrite(name))
        pendingCloudSync.insert(name);
}

bool SaveManager::KeepBeforeCloud(const std::string& name)
{
    // The local file the cloud copy replaces is kept, so the player can be restored; without a
    // kept copy the cloud copy is not applied.
    auto lock = LockOf(name);
    std::lock_guard guard(lock->mutex);
    if (wrapper->KeepBeforeCloud(name))
        return true;
    LogError("[Save Manager]: The local save '" + name + "' could not be kept before the newer cloud copy replaced it; the local save stays in use.");
    return false;
}

void SaveManager::ReconcileNamedFiles()
{
    if (!cloudManager.IsConfigured() || namedFiles.empty()) {
        CompleteInit();
        return;
    }
    // The full count is set before the first request because an answer may arrive inside
    // SyncFromCloud. Three names go 3, 2, 1, 0; counting up per request would reach 0 after the
    // first immediate answer and complete too early.
    namedRemaining = static_cast<int>(namedFiles.size());
    std::weak_ptr<bool> token = alive;
    // The last answer may run onComplete inside this loop; the copy keeps the loop valid even if
    // that calls Init and replaces namedFiles.
    const std::vector<std::string> names = namedFiles;
    for (const std::string& name : names) {
        auto local = LoadLocked(name);
        cloudManager.SyncFromCloud(name, local, [this, token, name, local](const CloudSyncResult& result) {
            if (!token.expired())
                OnNamedSynced(name, local, result);
        });
    }
}

void SaveManager::OnNamedSynced(const std::string& name, const std::shared_ptr<SaveFile>& local, const CloudSyncResult& result)
{
    std::shared_ptr<SaveFile> file = local;
    std::shared_ptr<SaveFile> inUse;
    if (loadedFiles)
        if (auto it = loadedFiles->find(name); it != loadedFiles->end())
            inUse = it->second;
    if (inUse && inUse != local) {
        // Loaded by the game meanwhile (after the time-out): its records are in use and may
        // hold changes, so the file stays; only a local win still goes up.
        Warn("[Save Manager]: Cloud sync of '" + name + "' completed after the file was in use — result discarded to avoid overwriting in-use data.");
        if (result.success && result.resolvedSave && result.resolution != CloudConflictResolution::CloudPreferred &&
            result.resolution != CloudConflictResolution::LocalUnchanged)
            pendingCloudSync.insert(name);
        file = inUse;
    } else if (result.success && result.resolvedSave &&
               (result.resolution != CloudConflictResolution::CloudPreferred || KeepBeforeCloud(name))) {
        file = result.resolvedSave;
        switch (result.resolution) {
        case CloudConflictResolution::NoConflict: QueueUpload(name); break;
        case CloudConflictResolution::LocalPreferred:
            Log("[Save Manager]: Kept local save for '" + name + "' (local was newer)");
            QueueUpload(name);
            break;
        case CloudConflictResolution::CloudPreferred:
            Log("[Save Manager]: Loaded cloud save for '" + name + "' (cloud was newer)");
            WriteRawLocked(name, SnapshotJson(*file));
            break;
        default: break;
        }
    } else {
        Log("[Save Manager]: Cloud sync skipped or failed for '" + name + "', using local");
    }
    if (loadedFiles)
        (*loadedFiles)[name] = file;
    if (--namedRemaining == 0)
        CompleteInit();
}

void SaveManager::CompleteInit()
{
    // Set before the callback, so onComplete can already fetch records through Ready().
    isSaveLoaded = true;
    // After a forced completion the caller has moved on: its callback does not run late.
    if (completed || initForced)
        return;
    completed = true;
    if (onComplete)
        onComplete();
}

// Does not run onComplete; the caller continues by itself. Ready() also needs defaultFile, so
// forcing before Init still gives no records.
void SaveManager::ForceCompleteInit()
{
    if (isSaveLoaded)
        return;
    initForced = true;
    isSaveLoaded = true;
    Warn("[Save Manager]: Init forcibly completed — cloud sync may not have finished.");
}

// --- files ----------------------------------------------------------------------------------

void SaveManager::MarkAllAsDirty()
{
    if (!loadedFiles)
        return;
    for (auto& [name, file] : *loadedFiles)
        file->MarkAsDirty();
}

// Repeated calls return the same object while the file is loaded, so changes from different
// callers meet in one SaveFile.
std::shared_ptr<SaveFile> SaveManager::GetFile(const std::string& fileName)
{
    if (!loadedFiles) {
        LogError("[Save Manager]: Not initialized.");
        return nullptr;
    }
    if (auto it = loadedFiles->find(fileName); it != loadedFiles->end())
        return it->second;
    auto file = LoadLocked(fileName);
    (*loadedFiles)[fileName] = file;
    return file;
}

// --- writing --------------------------------------------------------------------------------

void SaveManager::Save(bool forceSave, bool useThreads)
{
    // Finished writes are reported at fixed points only (the controller's update, WaitForWrites):
    // reported here, a worker that happened to be quick would move "written" earlier in the frame.
    if (!loadedFiles)
        return;
    for (auto& [name, file] : *loadedFiles)
        if (forceSave || file->IsDirty())
            WriteFile(name, *file, useThreads);
}

SaveManager::WriteOutcome SaveManager::WriteIfNewest(const std::string& name, FileLock& lock, std::uint64_t seq, const std::string& json)
{
    std::lock_guard guard(lock.mutex);
    // Something newer is already on disk, or queued right behind: this snapshot is stale.
    if (seq <= lock.lastWritten || seq < lock.latestQueued.load())
        return WriteOutcome::Stale;
    if (!wrapper->SaveRaw(name, json))
        return WriteOutcome::Failed;
    lock.lastWritten = seq;
    return WriteOutcome::Written;
}

void SaveManager::WriteFailed(const std::string& name)
{
    // The snapshot did not reach the disk: the file is dirty again, so the next trigger writes it
    // (and not only the next change).
    if (loadedFiles)
        if (auto it = loadedFiles->find(name); it != loadedFiles->end())
            it->second->MarkAsDirty();
}

SaveManager::QueuedWrite* SaveManager::FreeSlot()
{
    if (freeSlots.empty()) {
        writeSlots.push_back(std::make_unique<QueuedWrite>());
        return writeSlots.back().get();
    }
    QueuedWrite* write = freeSlots.back();
    freeSlots.pop_back();
    return write;
}

void SaveManager::WriteFile(const std::string& name, SaveFile& file, bool useThreads)
{
    // The snapshot is taken here, on the main thread; the worker only writes text.
    if (useThreads && wrapper->UseThreads()) {
        QueuedWrite* write = FreeSlot();
        write->name = name;
        file.FlushToJson(true, write->json);
        write->lock = LockOf(name);
        write->seq = ++write->lock->latestQueued;
        write->outcome = WriteOutcome::Stale;
        // Two pointers: the job fits std::function's own storage.
        write->ticket = queue->Enqueue([this, write] { write->outcome = WriteIfNewest(write->name, *write->lock, write->seq, write->json); });
        lastTicket = write->ticket;
        unreported.push_back(write);
    } else {
        const std::string json = file.FlushToJson(true);
        auto lock = LockOf(name);
        const WriteOutcome outcome = WriteIfNewest(name, *lock, ++lock->latestQueued, json);
        if (outcome == WriteOutcome::Written)
            ReportWritten(name);
        else if (outcome == WriteOutcome::Failed)
            WriteFailed(name);
    }
    if (cloudManager.IsConfigured() && wrapper->CanWrite(name))
        pendingCloudSync.insert(name);
}

bool SaveManager::WriteRawLocked(const std::string& name, const std::string& json)
{
    auto lock = LockOf(name);
    const std::uint64_t seq = ++lock->latestQueued;
    return WriteIfNewest(name, *lock, seq, json) == WriteOutcome::Written;
}

void SaveManager::ReportWritten(const std::string& name)
{
    reportLine.assign("[Save Manager]: Saved '").append(name).append("'.");
    Log(reportLine);
    OnFileWritten.Invoke(name);
}

void SaveManager::ReportWrites(std::uint64_t upTo, bool wait)
{
    while (!unreported.empty() && unreported.front()->ticket <= upTo) {
        QueuedWrite* write = unreported.front();
        // The write whose outcome stands for this one: itself, or, held, the newer snapshot of
        // the same file that overtook it on the worker (its own successor may have been overtaken
        // in turn).
        const QueuedWrite* decider = write;
        std::size_t at = 0;
        while (true) {
            if (queue->Finished() < decider->ticket) {
                if (!wait)
                    return; // reported in order: nothing after it either
                queue->WaitFor(decider->ticket);
            }
            if (decider->outcome != WriteOutcome::Stale || !reportsHeld)
                break;
            const QueuedWrite* newer = nullptr;
            for (++at; at < unreported.size() && !newer; ++at)
                if (unreported[at]->name == write->name)
                    newer = unreported[at];
            --at;
            if (!newer)
                break; // a newer write on this thread, or a delete: nothing to report
            decider = newer;
        }
        const WriteOutcome outcome = decider->outcome;
        unreported.erase(unreported.begin());
        // The slot goes back only after the handlers: one that saves again must not reuse it
        // while they read its name.
        if (outcome == WriteOutcome::Failed)
            WriteFailed(write->name);
        else if (outcome == WriteOutcome::Written)
            ReportWritten(write->name);
        write->lock.reset();
        freeSlots.push_back(write);
    }
}

void SaveManager::ReportFinishedWrites()
{
    if (!reportsHeld)
        ReportWrites(lastTicket, false);
}

void SaveManager::ReportWritesUpTo(std::uint64_t ticket) { ReportWrites(ticket, true); }

void SaveManager::WaitForWrites()
{
    queue->WaitIdle();
    ReportWrites(lastTicket, true);
}

std::string SaveManager::SnapshotJson(SaveFile& file)
{
    // Read before the flush, which clears the mark.
    const bool wasDirty = file.IsDirty();
    std::string json = file.FlushToJson(false);
    if (wasDirty)
        file.MarkAsDirty();
    return json;
}

// --- cloud ----------------------------------------------------------------------------------

void SaveManager::SyncPendingToCloud()
{
    if (!cloudManager.IsConfigured() || (pendingCloudSync.empty() && cloudNewer.empty()))
        return;
    std::set<std::string> names = std::move(pendingCloudSync);
    pendingCloudSync.clear();
    const std::set<std::string> refused = std::move(cloudNewer);
    cloudNewer.clear();
    names.insert(refused.begin(), refused.end());
    std::weak_ptr<bool> token = alive;
    auto upload = [this, token](const std::string& name, const std::shared_ptr<SaveFile>& file) {
        cloudManager.SyncToCloud(name, file, std::function<void(CloudUploadResult)>([this, token, name](CloudUploadResult result) {
            if (token.expired())
                return;
            // A refused copy is never sent as it is again; a failure is retried at the next trigger.
            if (result == CloudUploadResult::CloudNewer)
                cloudNewer.insert(name);
            else if (result == CloudUploadResult::Failed)
                pendingCloudSync.insert(name);
        }));
    };
    for (const std::string& name : names) {
        if (!loadedFiles)
            break;
        auto it = loadedFiles->find(name);
        if (it == loadedFiles->end())
            continue; // no longer loaded: dropped
        if (!refused.contains(name)) {
            upload(name, it->second);
            continue;
        }
        // The cloud had newer progress: compare again by the merge rule. The file in use is not
        // swapped under the running game (its controllers hold its records); a cloud copy that is
        // still newer is taken at the next start, and local play that has since overtaken it is
        // uploaded.
        std::shared_ptr<SaveFile> file = it->second;
        cloudManager.SyncFromCloud(name, file, [this, token, name, file, upload](const CloudSyncResult& result) {
            if (token.expired())
                return;
            if (result.success && result.resolution == CloudConflictResolution::CloudPreferred) {
                LogManager::Log("[Save Manager]: The cloud has newer progress for '" + name +
                                    "'; it is loaded at the next start",
                                LogCategory::Systems);
                cloudNewer.insert(name);
            } else if (result.success) {
                upload(name, file);
            } else {
                cloudNewer.insert(name);
            }
        });
    }
}

// --- deleting and copies --------------------------------------------------------------------

void SaveManager::DeleteFile(const std::string& name)
{
    if (loadedFiles)
        loadedFiles->erase(name);
    pendingCloudSync.erase(name);
    cloudNewer.erase(name);
    auto lock = LockOf(name);
    {
        std::lock_guard guard(lock->mutex);
        // Queued snapshots of the deleted file must not bring it back.
        lock->lastWritten = lock->latestQueued.load();
        wrapper->Delete(name);
    }
    fileLocks.erase(name);
    if (cloudManager.IsConfigured())
        cloudManager.DeleteCloud(name, [](bool) {});
}

void SaveManager::DeleteDefaultFile() { DeleteFile(defaultFileName); }

std::shared_ptr<SaveFile> SaveManager::GetDefaultFileCopy()
{
    // A clean file is read back from storage; a dirty one holds changes not yet saved, so it is
    // copied through JSON.
    if (!defaultFile || !defaultFile->IsDirty()) {
        if (!loadedFiles) {
            LogError("[Save Manager]: Not initialized.");
            return nullptr;
        }
        return LoadLocked(defaultFileName);
    }
    std::string error;
    auto copy = SaveFile::FromJson(SnapshotJson(*defaultFile), &error);
    if (!copy) {
        LogError("[Save Manager]: Could not copy the save: " + error);
        return nullptr;
    }
    copy->Init();
    return std::shared_ptr<SaveFile>(std::move(copy));
}

void SaveManager::SaveCustom(const std::shared_ptr<SaveFile>& saveFile, std::optional<std::string> fileName)
{
    if (!saveFile)
        return;
    const std::string name = fileName ? *fileName : defaultFileName;
    // If a file of this name is loaded, its object does not change, and its next write replaces
    // this text.
    WriteRawLocked(name, SnapshotJson(*saveFile));
}

// Goes straight to the file system, without the wrapper, file locks or sequence numbers.
bool SaveManager::PresetsSave(const std::string& presetPath)
{
    if (!defaultFile)
        return false;
    const std::string json = SnapshotJson(*defaultFile);
    Platform::IFileSystem& fs = Platform::FileSystem::Default();
    const auto slash = presetPath.rfind('/');
    // "presets/a/b.json" has its last slash at 9, giving the directory "presets/a". "b.json" and
    // "/b.json" need no directory created.
    if (slash != std::string::npos && slash > 0) {
        const std::string dir = presetPath.substr(0, slash);
        if (!fs.Exists(dir))
            if (auto r = fs.CreateDirectories(dir); !r) {
                LogError("[Save Manager]: Could not write preset '" + presetPath + "': " + r.error);
                return false;
            }
    }
    if (auto r = fs.WriteAllText(presetPath, json); !r) {
        LogError("[Save Manager]: Could not write preset '" + presetPath + "': " + r.error);
        return false;
    }
    return true;
}

void SaveManager::Info() const
{
    if (defaultFile)
        defaultFile->Info();
}

} // namespace Kestova
