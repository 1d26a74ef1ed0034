/*
 * Stands the flag past a given point and swings its model from the hidden rotation to identity.
 * Show places and activates the object before it starts the tween, while Hide, OnDestroy and the
 * destructor stop it. All of them share one tween handle, so a new raise replaces the old one.
 */
#include "game/world/Flag.h"

#include "platform/core/GameObject.h"
#include "platform/math/QuaternionMath.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

Flag::~Flag()
{
    // The tween writes through `model`; it must not outlive the flag.
    raiseTweenCase.Kill();
}

void Flag::Show(Platform::Vector3 position, Platform::Vector3 forward)
{
    // The offset is in metres only for a unit forward: position z 100 with forward (0, 0, 1) gives
    // z 101.5 by default.
    transform().SetPosition(position + forward * forwardOffset);
    gameObject().SetActive(true);
    raiseTweenCase.Kill();
    if (model) {
        const Platform::Quaternion hidden = Platform::QuaternionMath::Euler(hiddenEuler);
        // Set at once, since a model raised before still holds its final rotation and would show
        // it until the tween's first step.
        model->SetLocalRotation(hidden);
        // The model may be destroyed before the flag: the raise ends with it.
        const Platform::Ref<Platform::Transform> target(model);
        raiseTweenCase = Platform::TweenService::DoQuaternion(hidden, Platform::QuaternionMath::Identity(), raiseDuration,
                                                              [target](Platform::Quaternion q) {
                                                                  if (Platform::Transform* t = target.Get())
                                                                      t->SetLocalRotation(q);
                                                              })
                             .SetEase(raiseEasing)
                             .LinkTo([target] { return target.Get() != nullptr; });
    }
    Platform::SoundService::PlaySound(RaiseSound, 1.0f);
}

void Flag::Hide()
{
    raiseTweenCase.Kill();
    gameObject().SetActive(false);
}

void Flag::OnDestroy()
{
    raiseTweenCase.Kill();
}

} // namespace Kestova
