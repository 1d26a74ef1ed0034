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

void Ring::OnDestroy() { vanishTweenCase.Kill(); }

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
    vanishTweenCase.Kill();
    SetVanish(0.0f);
    if (!animated || active) {
        v.SetActive(active);
        return;
    }
    vanishingVisual = &v;
    Ref<Ring> self(this);
    vanishTweenCase = TweenService::DoFloat(0.0f, 1.0f, vanishDuration, [self](float value) {
                          if (Ring* ring = self.Get())
                              ring->SetVanish(value);
                      })
                          .SetEase(Ease::Linear)
                          .OnComplete([self] {
                              if (Ring* ring = self.Get(); ring && ring->vanishingVisual)
                                  ring->vanishingVisual->SetActive(false);
                          });
}

} // namespace Kestova
