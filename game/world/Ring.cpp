#include "game/world/Ring.h"

#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "platform/services/SoundService.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using namespace Platform;

Ring::~Ring() { StopVanish(); }

void Ring::Awake()
{
    OneShotTrigger::Awake();
    FrameStepper::Prepare();
    // The vanish value's storage, in this block and in each renderer's, is made at load rather
    // than when the ring is first taken during a run; each renderer keeps the block it had.
    propertyBlock.SetFloat(VanishProperty, 0.0f);
    Platform::MaterialPropertyBlock kept;
    for (Renderer* r : renderers)
        if (r) {
            r->GetPropertyBlock(kept);
            r->SetPropertyBlock(propertyBlock);
            r->SetPropertyBlock(kept);
        }
}

void Ring::OnDestroy() { StopVanish(); }

void Ring::StopVanish()
{
    vanishing = false;
    FrameStepper::Leave(*this);
}

void Ring::OnTriggered(ICoursePlayer& player)
{
    player.AddSpeed(speedBoost);
    SoundService::PlaySound(RingSound, 1.0f);
    CourseEvent e;
    e.kind = CourseEventKind::RingBoost;
    e.position = transform().position();
    e.value = speedBoost;
    CourseEvents::Raise(e);
}

void Ring::SetVanish(float v)
{
    if (model)
        model->SetLocalScale(Vector3(1.0f) * (1.0f + (vanishScale - 1.0f) * Mathf::Clamp01(Evaluate(Ease::OutQuad, v))));
    if (v <= 0.0f) {
        const MaterialPropertyBlock none;
        for (Renderer* r : renderers)
            if (r)
                r->SetPropertyBlock(none);
        return;
    }
    propertyBlock.SetFloat(VanishProperty, v);
    for (Renderer* r : renderers)
        if (r)
            r->SetPropertyBlock(propertyBlock);
}

void Ring::SetVisualActive(GameObject& v, bool active, bool animated)
{
    StopVanish();
    SetVanish(0.0f);
    if (!animated || active) {
        v.SetActive(active);
        return;
    }
    vanishingVisual = &v;
    if (!TweenService::Instance()) // nothing would have stepped a tween either
        return;
    vanishing = true;
    vanishElapsed = 0.0;
    vanishLength = vanishDuration >= 0.0f ? static_cast<double>(vanishDuration) : 0.0;
    FrameStepper::Join(*this);
}

void Ring::FrameStep(double deltaTime)
{
    // The sums of a linear 0 to 1 tween over the vanish duration.
    constexpr double Tolerance = 1e-5; // s, the tweens' own
    vanishElapsed += deltaTime;
    const bool done = vanishElapsed + Tolerance >= vanishLength;
    const float eased = Evaluate(Ease::Linear, done ? 1.0f : static_cast<float>(vanishElapsed / vanishLength));
    SetVanish(Mathf::LerpUnclamped(0.0f, 1.0f, eased));
    if (!done)
        return;
    StopVanish();
    if (vanishingVisual)
        vanishingVisual->SetActive(false);
}

} // namespace Kestova
