#pragma once
// Marks a launch ramp: the launcher and the player are placed at its launch point.
#include "platform/core/Behaviour.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class LaunchRampBehavior : public Platform::Behaviour {
public:
    Platform::Transform* launchPoint = nullptr;
};

} // namespace Kestova
