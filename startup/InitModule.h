#pragma once
// Base of every start-up module: a small configuration object with a display name, a start
// routine and an unload step. Modules attach their run-time components to the persistent
// start-up object passed to InitAsync.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Kestova {

// The entry of a module class in the authoring tool's module list; nothing at run time reads it.
struct RegisterModuleAttribute {
    const char* Path;
    bool Core;
    int Order;
};

class InitModule {
public:
    virtual ~InitModule() = default;
    virtual std::string ModuleName() const = 0;
    virtual Platform::Routine InitAsync(Platform::GameObject& owner) = 0;
    virtual void Unload() {}
};

} // namespace Kestova
