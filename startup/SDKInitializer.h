/*
 * Declares the component that keeps plain, non-owning pointers to the SDK adapters and task
 * behaviours, with a completion flag that Init clears and Complete sets.
 */
#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace Kestova {

class SDKBehavior;
class ISDKTaskBehavior;

class SDKInitializer : public Platform::Behaviour {
public:
    void Init();
    bool IsCompleted() const { return isCompleted; }
    const std::vector<SDKBehavior*>& Behaviors() const { return behaviors; }

private:
    Platform::Routine CheckTasks();
    void Complete();

    std::vector<SDKBehavior*> behaviors;
    std::vector<ISDKTaskBehavior*> tasksBehaviors;
    bool isCompleted = false;
};

} // namespace Kestova
