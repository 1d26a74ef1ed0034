#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "startup/ISDKTaskBehavior.h"

namespace Kestova {

// The tracking-permission prompt. Not part of this build: the task is skipped with a message.
class ATTTaskBehavior : public Platform::Behaviour, public ISDKTaskBehavior {
public:
    bool isATTEnabled = true;

    std::shared_ptr<LoadingTask> Task() const override { return task; }
    void Init(SDKInitializer& initializer) override;

private:
    std::shared_ptr<LoadingTask> task;
};

} // namespace Kestova
