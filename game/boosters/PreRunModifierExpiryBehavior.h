#pragma once
// Lets a pre-run modifier run out when its time is up, not only when something next asks for
// it: the entry leaves the save and OnExpired is raised in the frame it ends. Lives on the
// start-up object beside the module that adds it.
#include "platform/core/Behaviour.h"

namespace Kestova {

class PreRunModifierExpiryBehavior : public Platform::Behaviour {
public:
    void Update() override;
};

} // namespace Kestova
