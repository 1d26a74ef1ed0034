#pragma once
#include "platform/core/Behaviour.h"

namespace Kestova {

// Lives on the persistent start-up object; the enabler's state ends with it.
class DevPanelBehavior : public Platform::Behaviour {
public:
    void OnDestroy() override;
};

} // namespace Kestova
