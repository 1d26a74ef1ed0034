#pragma once
// A pad that adds speed once as the player drives onto it.
#include "platform/core/Behaviour.h"

namespace Kestova {

class AcceleratorPlatform : public Platform::Behaviour {
public:
    static constexpr const char* EnterSound = "confirm_scifi_short";

    float speedBoost = 6.0f; // m/s, authored

    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Kestova
