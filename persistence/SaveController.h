#pragma once
// The process-wide access point to persistent data: the only way game code reads and writes
// saved state. Created by the "Save Controller" module on the persistent start-up object; loads
// the default file "save" (reconciled with the cloud within 15 s), then writes on request, on
// the autosave timer, and when the application loses focus or is paused.
//
// Static operations work on the live controller; without one they do nothing and return
// nothing. All main-thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/ISaveWrapper.h"
#include "persistence/SaveManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Kestova {

struct SaveWrapperConfig;

class SaveController : public Platform::Behaviour {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "save";
    static constexpr float INIT_TIMEOUT_SECONDS = 15.0f; // s of unscaled time
    static constexpr float CLOUD_SYNC_INTERVAL = 300.0f; // s of scaled game time

    // Without a wrapper the controller stores files in the persistent data directory.
    explicit SaveController(std::unique_ptr<ISaveWrapper> wrapper = nullptr);
    ~SaveController() override;

    static SaveController* Instance() { return instance; }
    // Fired once when loading has finished; cleared when the controller is destroyed.
    static Platform::Event<>& OnSaveLoaded();

    template <SaveRecord T>
    static T* GetSaveObject()
    {
        return instance ? instance->manager->GetSaveObject<T>() : nullptr;
    }
    template <SaveRecord T>
    static T* GetSaveObject(std::string_view key)
    {
        return instance ? instance->manager->GetSaveObject<T>(key) : nullptr;
    }
    // A record in a named file; no key means T's key.
    template <SaveRecord T>
    static T* GetSaveObject(const std::string& fileName, std::optional<std::string_view> key)
    {
        return instance ? instance->manager->GetSaveObject<T>(fileName, key) : nullptr;
    }
    // Call after changing a record: every loaded file is written at the next Save.
    static void MarkAsSaveIsRequired();
    static void Save(bool forceSave = false, bool useThreads = true);
    static std::shared_ptr<SaveFile> GetFile(const std::string& fileName);
    static void SyncToCloud();
    static void DeleteFile(const std::string& fileName);
    static void DeleteSaveFile();
    static std::shared_ptr<SaveFile> GetSaveFileCopy();
    static void SaveCustom(const std::shared_ptr<SaveFile>& saveFile, std::optional<std::string> fileName = std::nullopt);
    static void PresetsSave(const std::string& presetPath);
    static void Info();
    // A new local-file back end.
    static std::unique_ptr<ISaveWrapper> GetWrapper();

    void Configure(const SaveWrapperConfig& config);
    // The loading routine: sets the instance, installs a cloud handler found on this object or
    // below, loads, waits for the cloud up to 15 s, then starts autosave (autoSaveDelay > 0)
    // and the 300 s upload timer.
    Platform::Routine InitAsync(float autoSaveDelay, std::vector<std::string> namedFiles = {});

    SaveManager& Manager() { return *manager; }

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    Platform::Routine AutoSave(float delay);
    Platform::Routine CloudTimer();
    void SaveAndUpload();

    static inline SaveController* instance = nullptr;
    std::unique_ptr<SaveManager> manager;
};

} // namespace Kestova
