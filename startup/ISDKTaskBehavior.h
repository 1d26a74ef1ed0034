#pragma once
#include <memory>

namespace Kestova {

class LoadingTask;
class SDKInitializer;

// A component on the SDK root that contributes one loading task.
class ISDKTaskBehavior {
public:
    virtual ~ISDKTaskBehavior() = default;
    virtual std::shared_ptr<LoadingTask> Task() const = 0;
    virtual void Init(SDKInitializer& initializer) = 0;
};

} // namespace Kestova
