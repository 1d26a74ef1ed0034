#pragma once
#include <functional>
#include <string>

#include "platform/core/Routine.h"

namespace Kestova {

class Initializer;

// A blocking loading step on the start-up object (the connection check). The last value passed
// to onCompleted counts; a step that never calls it has failed.
class ILoadingStep {
public:
    virtual ~ILoadingStep() = default;
    virtual std::string LoadingMessage() const = 0;
    virtual std::string ErrorMessage() const = 0;
    virtual Platform::Routine Execute(Initializer& initializer, std::function<void(bool)> onCompleted) = 0;
};

} // namespace Kestova
