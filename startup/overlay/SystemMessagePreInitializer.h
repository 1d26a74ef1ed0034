#pragma once
// On the start-up object: finds the system message service among its descendants, starts it
// and registers it with the SystemMessage facade before any module runs.
#include "platform/core/Behaviour.h"
#include "startup/IPreInitializable.h"

namespace Kestova {

class SystemMessagePreInitializer : public Platform::Behaviour, public IPreInitializable {
public:
    void PreInit() override;
};

} // namespace Kestova
