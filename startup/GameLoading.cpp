/*
 * Drives the loading sequence from the first frame to the opening of the next scene. Awake finds
 * the graphics and starts Bootstrap, which runs the initializer and then RunLoadingSteps: blocking
 * steps, modules, SDKs, queued tasks and the scene load, in that order. The routine pauses on
 * flags in this object, one for a retry and one for manual hiding. OnLoadingFinished tells
 * listeners and destroys the object, and OnDestroy clears the shared state.
 */
#include "startup/GameLoading.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "startup/ILoadingGraphics.h"
#include "startup/ILoadingStep.h"
#include "startup/Initializer.h"
#include "startup/LoadingTask.h"
#include "startup/LogManager.h"

namespace Kestova {

using namespace Platform;

void GameLoading::AddTask(std::shared_ptr<LoadingTask> task)
{
    // Null tasks are dropped here, so the task loop can use each entry unchecked.
    if (task)
        loadingTasks.push_back(std::move(task));
}

void GameLoading::Awake()
{
    live = this;
    isActive = true;
    // The next scene is loaded in Single mode, which would otherwise unload this object and end
    // the routine that is waiting for it.
    Engine::Current()->Scenes().DontDestroyOnLoad(&gameObject());

    loadingGraphics = gameObject().GetComponentInChildren<ILoadingGraphics>(true);
    if (loadingGraphics)
        loadingGraphics->Init(*this);
    else
        LogManager::LogWarning("[GameLoading]: No ILoadingGraphics found in children — loading UI will not work.", LogCategory::Systems);

    StartRoutine(Bootstrap());
}

void GameLoading::Show(float progress, const std::string& message)
{
    if (loadingGraphics)
        loadingGraphics->SetLoadingState(progress, message);
}

Routine GameLoading::Bootstrap()
{
    co_await WaitForNextFrame();
    co_await WaitForEndOfFrame();
    if (Initializer* init = initializer.Get())
        init->Init();
    else
        Debug::LogError("[GameLoading]: Initializer is not assigned.");
    // Runs even when no initializer is assigned; the steps, modules and SDKs are then skipped, but
    // queued tasks and the scene load still go ahead.
    co_await RunLoadingSteps();
}

Routine GameLoading::RunLoadingSteps()
{
    Initializer* init = initializer.Get();

    // 1. Blocking steps, each retried for as long as the player presses retry.
    std::vector<ILoadingStep*> steps;
    if (init)
        steps = init->gameObject().GetComponents<ILoadingStep>();
    const std::size_t n = steps.size();
    // Declared outside the loop and passed as a named function: temporaries inside a co_await
    // expression in a loop are fragile with this compiler generation.
    auto success = std::make_shared<bool>(false);
    // The callback shares ownership of the flag, so it stays valid for as long as a step holds on
    // to the callback.
    const std::function<void(bool)> onCompleted = [success](bool ok) { *success = ok; };
    for (std::size_t i = 0; i < n; ++i) {
        ILoadingStep* step = steps[i];
        // The steps share the first tenth of the bar: the third of four shows 2 / 4 * 0.1 = 0.05.
        const float progress = static_cast<float>(i) / static_cast<float>(n) * 0.1f;
        while (true) {
            if (loadingGraphics)
                loadingGraphics->HideErrorMessage();
            Show(progress, step->LoadingMessage());
            *success = false;
            // The flag is cleared before each attempt, so a step that ends without calling back
            // counts as failed.
            co_await step->Execute(*init, onCompleted);
            if (*success)
                break;
            if (loadingGraphics)
                loadingGraphics->ShowErrorMessage(step->ErrorMessage());
            // Cleared just before the wait, so a press left over from earlier can't trigger a
            // retry at once.
            retryRequested = false;
            co_await WaitUntil([this] { return retryRequested; });
        }
    }

    // 2-3. Modules, then the SDK layer, which appends its tasks.
    Show(0.1f, "Loading..");
    if (init) {
        co_await init->InitModulesAsync();
        init->InitSDKs();
    }

    // 4. Tasks strictly one after another, at least one frame each.
    std::size_t index = 0;
    // The size is read again on each pass, so tasks added while others run are still picked up.
    while (index < loadingTasks.size()) {
        // Copying the pointer keeps the task alive and valid even if the list grows during
        // Activate.
        auto task = loadingTasks[index];
        if (!task->IsActive())
            task->Activate();
        if (task->IsFinished())
            ++index;
        co_await WaitForNextFrame();
    }

    // 5.
    for (int i = 0; i < 3; ++i)
        co_await WaitForNextFrame();

    // 6. The scene after the loading one, unless a build index was set.
    double noted = Time::realtimeSinceStartupAsDouble();
    SceneManager& scenes = Engine::Current()->Scenes();
    int target = loadingSceneBuildIndex;
    if (target == -1) {
        Scene* active = scenes.GetActiveScene();
        // With the active scene at index 0 the target is 1; without an active scene it is 0.
        target = (active ? active->GetBuildIndex() : -1) + 1;
        if (target >= scenes.sceneCountInBuildSettings())
            Debug::LogError("[Loading]: First scene is missing!");
    }
    // Counted from before the load begins, so the load itself uses up part of the minimum time.
    const double minimumFinish = noted + MINIMUM_LOADING_TIME;
    loadingOperation = scenes.LoadSceneAsync(target, LoadSceneMode::Single);
    co_await WaitForNextFrame();

    // 7. The bar covers 20-90 % while the scene loads.
    loadingMessage = "Loading..";
    // Both conditions must clear: a fast load still waits out the minimum time, and a slow one
    // continues past it.
    while ((loadingOperation && !loadingOperation->isDone()) || noted < minimumFinish) {
        co_await WaitForNextFrame();
        noted = Time::realtimeSinceStartupAsDouble();
        const float p = loadingOperation ? loadingOperation->progress() : -1.0f;
        // Half loaded shows 0.5 * 0.7 + 0.2 = 0.55. A negative progress, also used when there is
        // no operation, holds the bar at 0.2.
        Show(p < 0.0f ? 0.2f : std::min(p, 1.0f) * 0.7f + 0.2f, loadingMessage);
    }

    // 8.
    Show(1.0f, "Completed");

    // 9.
    if (useManualControl) {
        // The deadline only triggers a single error message; the wait goes on until isReadyToHide
        // is set, and is skipped if it already was.
        double deadline = Time::realtimeSinceStartupAsDouble() + MANUAL_HIDE_WARNING_DELAY;
        bool warned = false;
        while (!isReadyToHide) {
            if (!warned && Time::realtimeSinceStartupAsDouble() >= deadline) {
                Debug::LogError("[Loading]: Seems like you forget to call MarkAsReadyToHide method to finish the loading process.");
                warned = true;
            }
            co_await WaitForNextFrame();
        }
    }

    // 10. Without graphics there is nothing to fade: finish here rather than hold the start forever.
    if (loadingGraphics)
        loadingGraphics->OnLoadingFinished();
    else
        OnLoadingFinished();
}

void GameLoading::OnLoadingFinished()
{
    isActive = false;
    // Listeners are called before the destruction is requested, because OnDestroy clears them.
    onLoadingCompleted.Invoke();
    Object::Destroy(&gameObject());
}

void GameLoading::OnDestroy()
{
    isActive = false;
    isReadyToHide = false;
    loadingTasks.clear();
    onLoadingCompleted.Clear();
    loadingOperation.reset();
    // Another GameLoading may have taken over the static pointer, so only its current holder
    // resets it.
    if (live == this)
        live = nullptr;
}

} // namespace Kestova
