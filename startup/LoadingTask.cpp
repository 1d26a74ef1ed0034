/*
 * Takes a loading task from activation to one final status, and announces that status to
 * listeners.
 */
#include "startup/LoadingTask.h"

#include <exception>
#include <string>

#include "startup/LogManager.h"

namespace Kestova {

void LoadingTask::Activate()
{
    active = true;
    try {
        OnTaskActivated();
    } catch (const std::exception& e) {
        LogManager::LogError(std::string("[Loading]: Task failed: ") + e.what(), LogCategory::Systems);
        // Has no effect if the task completed before throwing; the first result stands.
        CompleteTask(CompleteStatus::Failed);
    } catch (...) {
        CompleteTask(CompleteStatus::Failed);
    }
}

void LoadingTask::CompleteTask(CompleteStatus result)
{
    if (finished)
        return;
    // Status and flag are set before the event, so listeners read the final state and a nested
    // CompleteTask call returns at the guard.
    status = result;
    finished = true;
    OnTaskCompleted.Invoke(result);
}

std::shared_ptr<LoadingTask> MakeSkippedTask(std::string message)
{
    return std::make_shared<CallbackLoadingTask>([message = std::move(message)](LoadingTask& task) {
        LogManager::Log(message, LogCategory::Services);
        task.CompleteTask(CompleteStatus::Skipped);
    });
}

} // namespace Kestova
