#pragma once
// An asynchronous task the loading sequence activates and waits for (the consent prompts).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace Kestova {

enum class CompleteStatus { Skipped = 0, Completed = 1, Failed = 2 };

class LoadingTask {
public:
    virtual ~LoadingTask() = default;

    bool IsActive() const { return active; }
    bool IsFinished() const { return finished; }
    CompleteStatus Status() const { return status; }
    Platform::Event<CompleteStatus> OnTaskCompleted;

    // An error raised while activating ends the task as Failed.
    void Activate();
    // Only the first call counts.
    void CompleteTask(CompleteStatus result);

protected:
    virtual void OnTaskActivated() = 0;

private:
    bool active = false;
    bool finished = false;
    CompleteStatus status = CompleteStatus::Skipped;
};

// A task whose activation is a callback.
class CallbackLoadingTask final : public LoadingTask {
public:
    explicit CallbackLoadingTask(std::function<void(LoadingTask&)> onActivated) : callback(std::move(onActivated)) {}

protected:
    void OnTaskActivated() override
    {
        if (callback)
            callback(*this);
    }

private:
    std::function<void(LoadingTask&)> callback;
};

// A task that, once activated, logs `message` (facade, category Services) and ends as Skipped:
// what a consent prompt whose SDK is not part of the build does.
std::shared_ptr<LoadingTask> MakeSkippedTask(std::string message);

} // namespace Kestova
