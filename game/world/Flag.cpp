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
    transform().SetPosition(position + forward * forwardOffset);
    gameObject().SetActive(true);
    raiseTweenCase.Kill();
    if (model) {
        Platform::Transform* target = model;
        const Platform::Quaternion hidden = Platform::QuaternionMath::Euler(hiddenEuler);
        target->SetLocalRotation(hidden);
        raiseTweenCase = Platform::TweenService::DoQuaternion(hidden, Platform::QuaternionMath::Identity(), raiseDuration,
                                                              [target](Platform::Quaternion q) { target->SetLocalRotation(q); })
                             .SetEase(raiseEasing);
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
