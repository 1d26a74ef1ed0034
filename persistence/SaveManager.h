#pragma once
// The save logic behind SaveController, apart from the engine: loaded files by name, the start-up
// load with its cloud reconciliation, writes (queued on a worker thread or synchronous, per-file
// ordered), the upload queue, deletes and copies. Main thread only, except the raw text write
// of a queued job.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "persistence/SaveFile.h"
#include "persistence/cloud/CloudSaveManager.h"
#include "platform/core/Event.h"

namespace Kestova {

class ISaveWrapper;
class ICloudSaveHandler;
class SaveWriteQueue;
struct SaveWrapperConfig;

class SaveManager {
public:
    explicit SaveManager(std::unique_ptr<ISaveWrapper> wrapper);
    // Finishes every queued write first.
    ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    void SetCloudHandler(std::shared_ptr<ICloudSaveHandler> handler);
    void Configure(const SaveWrapperConfig& config);

    // Loads `fileName` (the default file) and lets the cloud reconcile it and `namedFiles`;
    // then IsSaveLoaded() turns true and onComplete runs. Without a cloud handler all of that
    // happens before Init returns.
    void Init(const std::string& fileName, const std::vector<std::string>& namedFiles = {},
              std::function<void()> onComplete = {});
    // The load time-out: marks the save loaded; a cloud result arriving later is discarded.
    void ForceCompleteInit();

    template <SaveRecord T>
    T* GetSaveObject()
    {
        return Ready() ? defaultFile->GetSaveObject<T>() : nullptr;
    }
    template <SaveRecord T>
    T* GetSaveObject(std::string_view key)
    {
        return Ready() ? defaultFile->GetSaveObject<T>(key) : nullptr;
    }
    // From a named file (loaded on first use); no key means T's key.
    template <SaveRecord T>
    T* GetSaveObject(const std::string& fileName, std::optional<std::string_view> key)
    {
        if (!Ready())
            return nullptr;
        auto file = GetFile(fileName);
        if (!file)
            return nullptr;
        return key ? file->GetSaveObject<T>(*key) : file->GetSaveObject<T>();
    }

    // Every loaded file, not only the default one, becomes dirty.
    void MarkAllAsDirty();
    // The named file, loaded from storage on first use. Needs Init, not a finished load.
    std::shared_ptr<SaveFile> GetFile(const std::string& fileName);
    // Writes every loaded file that is dirty (all of them with forceSave), queued on the worker
    // when useThreads and the back end allow it.
    void Save(bool forceSave = false, bool useThreads = true);
    // Uploads the files written since their last upload; failed uploads are queued again.
    void SyncPendingToCloud();
    void DeleteFile(const std::string& fileName);
    // The in-memory default file stays in use but is no longer written by Save.
    void DeleteDefaultFile();
    // The default file's JSON (not counted as a save) as a plain file at any path.
    bool PresetsSave(const std::string& presetPath);
    // An independent copy of the default file.
    std::shared_ptr<SaveFile> GetDefaultFileCopy();
    // Writes `saveFile` (not counted as a save) under `fileName`, the default name when absent.
    // It does not become a loaded file and is not uploaded.
    void SaveCustom(const std::shared_ptr<SaveFile>& saveFile, std::optional<std::string> fileName = std::nullopt);
    void Info() const;

    bool IsSaveLoaded() const { return isSaveLoaded; }
    ISaveWrapper& Wrapper() { return *wrapper; }
    CloudSaveManager& Cloud() { return cloudManager; }
    const std::set<std::string>& PendingCloudSync() const { return pendingCloudSync; }
    // Names whose last upload the backend refused because it holds newer progress: the next
    // trigger downloads and compares instead of sending the stale copy again.
    const std::set<std::string>& CloudNewer() const { return cloudNewer; }
    const std::shared_ptr<SaveFile>& DefaultFile() const { return defaultFile; }
    const std::string& DefaultFileName() const { return defaultFileName; }

    // Blocks until every queued write has finished, then reports them (tests, shutdown).
    void WaitForWrites();
    // Logs "[Save Manager]: Saved '...'." for queued writes that have finished since the last
    // call; the facade log is main-thread only, so the worker leaves these here. Does nothing
    // while reports are held.
    void ReportFinishedWrites();
    // Held, a queued write is reported only by ReportWritesUpTo or WaitForWrites, so the caller
    // decides where each one falls (a headless session: on a fixed frame of the simulated clock,
    // whatever the disk's speed). A snapshot the worker passed over because a newer one of the
    // same file was queued is then reported, in its place, once that newer one is on disk.
    void HoldReports(bool held) { reportsHeld = held; }
    // The ticket of the last write queued (0 before any): what ReportWritesUpTo takes.
    std::uint64_t LastQueuedWrite() const { return lastTicket; }
    // Waits for the queued writes up to `ticket` (normally long finished) and reports them.
    void ReportWritesUpTo(std::uint64_t ticket);
    // A file's write reached the disk: raised on the main thread with the file name, at once for a
    // write on the calling thread, at the next report for a queued one.
    Platform::Event<const std::string&> OnFileWritten;

private:
    // Per file name: the lock every Load, SaveRaw and Delete of that file holds, and sequence
    // numbers that keep an older snapshot from replacing a newer one.
    struct FileLock {
        std::mutex mutex;
        std::atomic<std::uint64_t> latestQueued{0};
        std::uint64_t lastWritten = 0; // guarded by mutex
    };

    enum class WriteOutcome { Written, Stale, Failed };

    // A write on the worker, from queueing until it is reported. The slots are kept and reused, so
    // a snapshot's text and name keep their storage from save to save.
    struct QueuedWrite {
        std::string name;
        std::string json;
        std::shared_ptr<FileLock> lock;
        std::uint64_t seq = 0;
        std::uint64_t ticket = 0;
        WriteOutcome outcome = WriteOutcome::Stale; // the worker's; read once the ticket has finished
    };

    bool Ready() const;
    void QueueUpload(const std::string& name);
    bool KeepBeforeCloud(const std::string& name);
    void WriteFailed(const std::string& name);
    std::shared_ptr<FileLock> LockOf(const std::string& name);
    void WriteFile(const std::string& name, SaveFile& file, bool useThreads);
    bool WriteRawLocked(const std::string& name, const std::string& json);
    WriteOutcome WriteIfNewest(const std::string& name, FileLock& lock, std::uint64_t seq, const std::string& json);
    std::shared_ptr<SaveFile> LoadLocked(const std::string& name);
    QueuedWrite* FreeSlot();
    void ReportWrites(std::uint64_t upTo, bool wait);
    void ReportWritten(const std::string& name);
    // Flush(false) for copies and custom writes; unlike a plain Flush it keeps unwritten changes
    // marked, so the next Save still writes them.
    static std::string SnapshotJson(SaveFile& file);

    void OnDefaultSynced(const CloudSyncResult& result);
    void ReconcileNamedFiles();
    void OnNamedSynced(const std::string& name, const std::shared_ptr<SaveFile>& local, const CloudSyncResult& result);
    void CompleteInit();

    std::unique_ptr<ISaveWrapper> wrapper;
    CloudSaveManager cloudManager;
    std::unique_ptr<SaveWriteQueue> queue;
    std::optional<std::map<std::string, std::shared_ptr<SaveFile>>> loadedFiles;
    std::map<std::string, std::shared_ptr<FileLock>> fileLocks;
    std::set<std::string> pendingCloudSync;
    std::set<std::string> cloudNewer;
    std::shared_ptr<SaveFile> defaultFile;
    std::string defaultFileName;
    std::vector<std::string> namedFiles;
    std::function<void()> onComplete;
    std::atomic<int> namedRemaining{0};
    bool initForced = false;
    bool isSaveLoaded = false;
    bool completed = false;

    // Main thread only. Every slot ever made, the queued writes not yet reported (in queue
    // order) and the slots free for the next ones.
    std::vector<std::unique_ptr<QueuedWrite>> writeSlots;
    std::vector<QueuedWrite*> unreported;
    std::vector<QueuedWrite*> freeSlots;
    std::uint64_t lastTicket = 0;
    bool reportsHeld = false;
    std::string reportLine; // "Saved" lines are composed here, in storage kept

    // Cloud completions may outlive the manager; they check this first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Kestova
