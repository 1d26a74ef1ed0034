/*
 * Starts the SDK adapters and the loading tasks found on the same object, then polls the tasks
 * once per frame. Init collects both sets, hands each task to GameLoading and starts CheckTasks.
 * When all the tasks are finished, Complete calls the consent callback on the adapters.
 */
#include "startup/SDKInitializer.h"

#include "platform/core/GameObject.h"
#include "startup/GameLoading.h"
#include "startup/ISDKTaskBehavior.h"
#include "startup/LoadingTask.h"
#include "startup/SDKBehavior.h"

namespace Kestova {

using namespace Platform;

void SDKInitializer::Init()
{
    isCompleted = false;
    behaviors = gameObject().GetComponents<SDKBehavior>();
    for (SDKBehavior* b : behaviors)
        b->Init();
    tasksBehaviors = gameObject().GetComponents<ISDKTaskBehavior>();
    for (ISDKTaskBehavior* t : tasksBehaviors) {
        t->Init(*this);
        GameLoading::AddTask(t->Task());
    }
    StartRoutine(CheckTasks());
}

Routine SDKInitializer::CheckTasks()
{
    co_await WaitForNextFrame();
    while (!isCompleted) {
        bool allFinished = true;
        for (ISDKTaskBehavior* t : tasksBehaviors) {
            // A null task counts as unfinished. With no task behaviours at all the flag stays
            // true, so completion comes on the first check.
            auto task = t->Task();
            allFinished = allFinished && task && task->IsFinished();
        }
        if (allFinished) {
            Complete();
            break;
        }
        co_await WaitForNextFrame();
    }
}

void SDKInitializer::Complete()
{
    if (isCompleted)
        return;
    isCompleted = true;
    for (SDKBehavior* b : behaviors)
        b->OnUserConsentReceived();
}

} // namespace Kestova
