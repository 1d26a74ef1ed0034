/*
 * Drives a SaveManager through its life: loading at start-up, periodic and background saves,
 * uploads, and a final wait for writes. InitAsync must run before the static functions have any
 * effect, because it sets the instance they forward to. Once loading ends it starts the timers,
 * while Update reports finished writes on the main thread. Losing focus or pausing goes through
 * SaveAndUpload, and OnDestroy drains what is still being written.
 */
#include "persistence/SaveController.h"

#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveWrapperConfig.h"
#include "persistence/cloud/CloudSaveBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/StorageNotices.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {

using namespace Platform;

SaveController::SaveController(std::unique_ptr<ISaveWrapper> wrapper)
    : manager(std::make_unique<SaveManager>(wrapper ? std::move(wrapper) : GetWrapper()))
{
}

SaveController::~SaveController()
{
    if (instance == this)
        instance = nullptr;
}

Event<>& SaveController::OnSaveLoaded()
{
    static Event<> event;
    return event;
}

std::unique_ptr<ISaveWrapper> SaveController::GetWrapper() { return std::make_unique<DefaultSaveWrapper>(); }

void SaveController::Configure(const SaveWrapperConfig& config) { manager->Configure(config); }

// The file names are taken by value because a coroutine keeps its own copy of them while
// suspended.
Routine SaveController::InitAsync(float autoSaveDelay, std::vector<std::string> namedFiles)
{
    instance = this;
    // The handler has to be in place before Init below, so that this load can take the cloud into
    // account.
    if (auto* cloud = GetComponentInChildren<CloudSaveBehavior>(true))
        if (auto handler = cloud->GetConfiguredHandler()) {
            manager->SetCloudHandler(std::move(handler));
            LogManager::Log("[Save Controller]: Cloud handler auto-discovered and configured", LogCategory::Systems);
        }
    manager->Init(DEFAULT_FILE_NAME, namedFiles);

    float waited = 0;
    // The loop ends only when IsSaveLoaded turns true, so after a timeout ForceCompleteInit has to
    // bring that about within the same frame.
    while (!manager->IsSaveLoaded()) {
        if (waited < INIT_TIMEOUT_SECONDS) {
            waited += Time::unscaledDeltaTime();
            co_await WaitForNextFrame();
        } else {
            Debug::LogError("[Save Controller]: Init timed out after 15s. Falling back to local save.");
            manager->ForceCompleteInit();
        }
    }

    manager->SyncPendingToCloud();
    LogManager::Log("[Save Controller]: Save loaded.", LogCategory::Systems);
    // Listeners run before either timer is started, so records they change are in place for the
    // first autosave.
    OnSaveLoaded().Invoke();
    if (autoSaveDelay > 0)
        StartRoutine(AutoSave(autoSaveDelay));
    StartRoutine(CloudTimer());
}

Routine SaveController::AutoSave(float delay)
{
    // Waits before saving, so with a delay of 30 the first autosave comes about 30 s after
    // loading. The save is not forced and may use a worker thread.
    while (true) {
        co_await WaitForSeconds(delay);
        manager->Save(false, true);
    }
}

Routine SaveController::CloudTimer()
{
    while (true) {
        co_await WaitForSeconds(CLOUD_SYNC_INTERVAL);
        manager->SyncPendingToCloud();
    }
}

void SaveController::Update()
{
    manager->ReportFinishedWrites();
    // What the player must hear about their saves and settings, posted from any thread.
    Platform::StorageNotices::Deliver();
}

void SaveController::SaveAndUpload()
{
    // Before the load has finished there is nothing of this session to keep, and a write could
    // race the cloud's copy.
    if (!manager->IsSaveLoaded())
        return;
    manager->Save(false, true);
    manager->SyncPendingToCloud();
}

void SaveController::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
        SaveAndUpload();
}

void SaveController::OnApplicationPause(bool paused)
{
    if (paused)
        SaveAndUpload();
}

void SaveController::OnDestroy()
{
    // Waiting comes first so that notices posted by the last writes are still delivered by the
    // next line; no later Update will do it.
    manager->WaitForWrites();
    Platform::StorageNotices::Deliver();
    if (instance == this) {
        instance = nullptr;
        // The event is a static that outlives this object; listeners left in it would be called
        // again when a later controller finishes loading.
        OnSaveLoaded().Clear();
    }
}

void SaveController::MarkAsSaveIsRequired()
{
    if (instance)
        instance->manager->MarkAllAsDirty();
}

void SaveController::Save(bool forceSave, bool useThreads)
{
    if (instance)
        instance->manager->Save(forceSave, useThreads);
}

std::shared_ptr<SaveFile> SaveController::GetFile(const std::string& fileName)
{
    return instance ? instance->manager->GetFile(fileName) : nullptr;
}

void SaveController::SyncToCloud()
{
    if (instance)
        instance->manager->SyncPendingToCloud();
}

void SaveController::DeleteFile(const std::string& fileName)
{
    if (instance)
        instance->manager->DeleteFile(fileName);
}

void SaveController::DeleteSaveFile()
{
    if (instance)
        instance->manager->DeleteDefaultFile();
}

std::shared_ptr<SaveFile> SaveController::GetSaveFileCopy() { return instance ? instance->manager->GetDefaultFileCopy() : nullptr; }

// A missing name is passed on as it is, leaving the choice of file to the manager.
void SaveController::SaveCustom(const std::shared_ptr<SaveFile>& saveFile, std::optional<std::string> fileName)
{
    if (instance)
        instance->manager->SaveCustom(saveFile, std::move(fileName));
}

void SaveController::PresetsSave(const std::string& presetPath)
{
    if (instance)
        instance->manager->PresetsSave(presetPath);
}

void SaveController::Info()
{
    if (instance)
        instance->manager->Info();
}

} // namespace Kestova
