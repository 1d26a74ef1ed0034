#pragma once
// The loading object: drives the whole start from the loading scene to the first game scene,
// behind the loading screen, then fades the screen out and destroys itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Kestova {

class Initializer;
class ILoadingGraphics;
class LoadingTask;

class GameLoading : public Platform::Behaviour {
public:
    static constexpr float MINIMUM_LOADING_TIME = 2.0f; // s of real time from the scene load's start
    static constexpr float MANUAL_HIDE_WARNING_DELAY = 10.0f; // s

    // Settings.
    Platform::Ref<Initializer> initializer;
    // "If manual mode is enabled, the loading screen will be active until GameLoading.MarkAsReadyToHide method has been called."
    bool useManualControl = false;

    static bool IsActive() { return isActive; }
    static Platform::Event<>& OnLoadingCompleted() { return onLoadingCompleted; }
    static void AddTask(std::shared_ptr<LoadingTask> task);
    static void SetLoadingMessage(std::string message) { loadingMessage = std::move(message); }
    static void MarkAsReadyToHide() { isReadyToHide = true; }
    static int LoadingSceneBuildIndex() { return loadingSceneBuildIndex; }
    static void SetLoadingSceneBuildIndex(int index) { loadingSceneBuildIndex = index; }
    static GameLoading* Live() { return live; }
    static const std::vector<std::shared_ptr<LoadingTask>>& Tasks() { return loadingTasks; }

    void RetryConnection() { retryRequested = true; }
    void OnLoadingFinished();

    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine Bootstrap();
    Platform::Routine RunLoadingSteps();
    void Show(float progress, const std::string& message);

    bool retryRequested = false;
    ILoadingGraphics* loadingGraphics = nullptr;

    static inline GameLoading* live = nullptr;
    static inline bool isActive = false;
    static inline Platform::Event<> onLoadingCompleted;
    static inline std::shared_ptr<Platform::AsyncOperation> loadingOperation;
    static inline bool isReadyToHide = false;
    static inline std::string loadingMessage = "Loading..";
    static inline std::vector<std::shared_ptr<LoadingTask>> loadingTasks;
    static inline int loadingSceneBuildIndex = -1;
};

} // namespace Kestova
