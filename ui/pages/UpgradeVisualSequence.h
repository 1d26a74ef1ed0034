#pragma once
// The short cinematic of a bought visual stage: zoom onto the target, charge it up, swap its
// look in a burst, bounce back and return to the start screen. Also the small bounce of a stage
// that keeps its look. One sequence at a time; every step checks that what it touches is alive.
#include <functional>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class IUpgradeVisualTarget;

class UpgradeVisualSequence {
public:
    static constexpr float ZoomDuration = 0.5f;       // s, wait for the camera before the charge
    static constexpr float ChargeDuration = 0.7f;     // s
    static constexpr float ChargeScaleMultiplier = 1.25f;
    static constexpr float BounceBackDuration = 0.6f; // s
    static constexpr float ReturnDelay = 0.5f;        // s
    static constexpr float MinorBounceScaleMultiplier = 1.06f;
    static constexpr float MinorBounceInDuration = 0.08f; // s
    static constexpr float MinorBounceOutDuration = 0.4f; // s
    static constexpr const char* PointChargeParticle = "Upgrade Charge";
    static constexpr const char* PointBurstParticle = "Upgrade Burst";
    static constexpr const char* FittedChargeParticle = "Upgrade Column";
    static constexpr const char* FittedBurstParticle = "Upgrade Sparkle";

    // `target` must stay a live object while the sequence runs, or be a component: a target that
    // is a Platform::Component is watched and the sequence skips it once it is destroyed.
    static void Play(IUpgradeVisualTarget* target, const Platform::Prefab& newVisualPrefab,
                     std::function<void()> onComplete);
    static void PlayMinorBounce(IUpgradeVisualTarget* target);
    // The game scene's teardown: cancels the sequence and the minor bounce and forgets them.
    static void Unload();
    static void KillSequence();

    static bool IsSequenceRunning();
    static std::size_t RunningSequenceTweens();

private:
    UpgradeVisualSequence() = delete;
};

} // namespace Kestova
