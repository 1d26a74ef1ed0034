#pragma once
// The rider's animation hooks: the "Wave" trigger after getting up, and the "Sitting" pose the
// rider goes back to when it is put back on its seat.
#include "platform/core/Behaviour.h"

namespace Platform {
class Animator;
}

namespace Kestova {

class CharacterAnimationBehavior : public Platform::Behaviour {
public:
    static constexpr const char* WaveTrigger = "Wave";
    static constexpr const char* SittingState = "Sitting";

    Platform::Animator* animator = nullptr; // inside the rider

    void PlayWave();
    void ResetPose();
};

} // namespace Kestova
