/*
 * Starts the rider's wave or returns it to its seat pose; without an animator both do nothing.
 */
#include "game/player/CharacterAnimationBehavior.h"

#include "platform/animation/Animator.h"

namespace Kestova {

void CharacterAnimationBehavior::PlayWave()
{
    if (animator)
        animator->SetTrigger(WaveTrigger);
}

void CharacterAnimationBehavior::ResetPose()
{
    if (!animator)
        return;
    // A trigger still pending could otherwise start a wave after the reset.
    animator->ResetTrigger(WaveTrigger);
    if (animator->HasState(SittingState))
        animator->Play(SittingState, 0.0f);
}

} // namespace Kestova
